#pragma once
// Connects the application to the crash-reporting layer (platform/crash) and routes script
// errors to the scripts' own handler "__G__TRACKBACK__". Reports are files in the folder
// "crash-reports" under the data directory. Main thread only.

#include <functional>
#include <string>

#include "app/BehaviourSingleton.h"
#include "app/Seam.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class BuglySdkManager : public GameCore::BehaviourSingleton<BuglySdkManager> {
public:
    static constexpr const char* REPORTS_FOLDER = "crash-reports";

    using ErrorHandler = std::function<void(const std::string& message, const std::string& stack)>;
    // Seam: the Lua manager sits above diagnostics, so the composition root installs how the
    // error handler of the Lua state is set. The handler calls the scripts through the one
    // by-name script call (Util::scriptCaller).
    static GameCore::Seam<void(ErrorHandler handler)> errorHandlerSetter;

    // Initialises the crash reporter with AppConst.Bugly_AndroidAppId and the reports folder,
    // debug mode on, the uncaught-exception and fatal-signal handlers on. False (logged as a
    // warning) when the folder cannot be made.
    bool InitBugly();
    // From now on every Lua error calls __G__TRACKBACK__(message, stack) through the by-name
    // script call. Nothing while errorHandlerSetter is empty.
    void registerErroFun();
    // One handled-exception report; nothing before InitBugly.
    void ReportCustomExp(const std::string& title, const std::string& msg, const std::string& stack);

    // "<data directory>/crash-reports".
    static std::string ReportsFolder();

    const char* TypeName() const override { return "BuglySdkManager"; }

    static void Describe(auto& d) {
        using B = BuglySdkManager;
        d.Class("GameLogic.BuglySdkManager", "Crash reporting: start-up, script errors, handled reports",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the crash reporting manager, nil before start-up",
                         [] { return B::Instance(); });
        d.Method("InitBugly", "starts the crash reporter; false when its folder cannot be made",
                 &B::InitBugly);
        d.Method("registerErroFun", "sends every later script error to __G__TRACKBACK__",
                 &B::registerErroFun);
        d.Method("ReportCustomExp", "reports one handled exception (title, message, stack)",
                 &B::ReportCustomExp);
    }
};

}  // namespace GameLogic
