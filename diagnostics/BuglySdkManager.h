#pragma once
// Connects the application to the crash-reporting SDK and routes script errors to the
// scripts' own handler "__G__TRACKBACK__". Placeholder: the crash-reporting SDK calls
// (InitBugly, ReportCustomExp) are not built yet. Main thread only.

#include <functional>
#include <string>

#include "app/BehaviourSingleton.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class BuglySdkManager : public GameCore::BehaviourSingleton<BuglySdkManager> {
public:
    using ErrorHandler = std::function<void(const std::string& message, const std::string& stack)>;
    // Seam: the Lua manager sits above diagnostics, so the scripting layer installs how an
    // error handler is set on the bridge and how a global script function is called.
    struct ScriptBridge {
        std::function<void(ErrorHandler handler)> setErrorHandler;
        std::function<void(const std::string& name, const engine::ValueArray& args)> callFunction;
    };
    static void SetScriptBridge(ScriptBridge bridge);

    // From now on every Lua error calls __G__TRACKBACK__(message, stack) through the Lua
    // manager's by-name call. Nothing without an installed bridge.
    void registerErroFun();
    const char* TypeName() const override { return "BuglySdkManager"; }
};

}  // namespace GameLogic
