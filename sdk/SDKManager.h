#pragma once
// The platform SDK's manager: initialisation and the answers the SDK sends back.
// Placeholder: the SDK bridge is not built yet; Initialize only marks the manager initialised
// and notes the call in the log, and no answer ever arrives by itself. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"

namespace SDK {

class SDKManager : public GameCore::BehaviourSingleton<SDKManager> {
public:
    using InitLaunchAction = std::function<void(const std::string& answer)>;

    void Initialize();
    bool IsInit() const { return isInit_; }

    // Handlers of the initialisation answer, each called in the order added.
    std::vector<InitLaunchAction> onInitLaunchCallback;

    const char* TypeName() const override { return "SDKManager"; }

private:
    bool isInit_ = false;
};

}  // namespace SDK
