#pragma once
// The analytics shortcut of the platform SDK.
// Placeholder: sending analytics events through the SDK is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

namespace SDK {

class SdkCustomEvent {
public:
    static void CustomEvent(const std::string& param);
};

}  // namespace SDK
