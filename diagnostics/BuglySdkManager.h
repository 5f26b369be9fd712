#pragma once
// Connects the application to the crash-reporting SDK and routes script errors to the
// scripts' own handler "__G__TRACKBACK__". Placeholder: the crash-reporting SDK calls
// (InitBugly, ReportCustomExp) are not built yet. Main thread only.

#include <functional>
#include <string>

#include "app/BehaviourSingleton.h"
#include "app/Seam.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class BuglySdkManager : public GameCore::BehaviourSingleton<BuglySdkManager> {
public:
    using ErrorHandler = std::function<void(const std::string& message, const std::string& stack)>;
    // Seam: the Lua manager sits above diagnostics, so the composition root installs how the
    // error handler of the Lua state is set. The handler calls the scripts through the one
    // by-name script call (Util::scriptCaller).
    static GameCore::Seam<void(ErrorHandler handler)> errorHandlerSetter;

    // From now on every Lua error calls __G__TRACKBACK__(message, stack) through the by-name
    // script call. Nothing while errorHandlerSetter is empty.
    void registerErroFun();
    const char* TypeName() const override { return "BuglySdkManager"; }
};

}  // namespace GameLogic
