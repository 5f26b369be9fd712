#pragma once
// Connects the application to the crash-reporting SDK and routes script errors to the scripts' handler.
// Placeholder: routing script errors to the scripts' handler is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class BuglySdkManager : public GameCore::BehaviourSingleton<BuglySdkManager> {
public:
    void registerErroFun();
    const char* TypeName() const override { return "BuglySdkManager"; }
};

}  // namespace GameLogic
