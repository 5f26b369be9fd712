#pragma once
// The analytics shortcut: an event goes to the SDK only while SDK login is on. Main thread only.

#include <cstdint>
#include <string>

namespace SDK {

class SdkCustomEvent {
public:
    static void CustomEvent(const std::string& param) { CustomEvent(0, param); }
    static void CustomEvent(int32_t type, const std::string& param);
};

}  // namespace SDK
