/*
 * Starts crash reporting with its folder and forwards script errors to the scripts' handler. The
 * two halves are independent: registerErroFun needs a filled errorHandlerSetter, not a successful
 * InitBugly.
 */
#include "diagnostics/BuglySdkManager.h"

#include "app/AppConst.h"
#include "app/Util.h"
#include "platform/crash/CrashReporter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace GameLogic {

GameCore::Seam<void(BuglySdkManager::ErrorHandler handler)> BuglySdkManager::errorHandlerSetter{
    "BuglySdkManager.errorHandlerSetter"};

std::string BuglySdkManager::ReportsFolder() {
    std::string data = engine::Application::persistentDataPath();
    // Adds the slash only where needed: "/data" and "/data/" both give "/data/crash-reports", and
    // an empty path gives the relative "crash-reports".
    if (!data.empty() && data.back() != '/') data += '/';
    return data + REPORTS_FOLDER;
}

bool BuglySdkManager::InitBugly() {
    if (!crash::CrashReporter::Init(AppConst::Bugly_AndroidAppId, ReportsFolder())) {
        engine::Debug::LogWarning("BuglySdkManager: crash reporting is off");
        return false;
    }
    crash::CrashReporter::SetDebugMode(true);
    // The result is that of switching on the handlers, so false can also come from here, without
    // the warning above.
    return crash::CrashReporter::EnableUncaughtExceptionHandler();
}

void BuglySdkManager::registerErroFun() {
    if (!errorHandlerSetter.IsFilled()) return;
    errorHandlerSetter([](const std::string& message, const std::string& stack) {
        Util::scriptCaller("__G__TRACKBACK__", engine::ValueArray{engine::Value(message), engine::Value(stack)});
    });
}

void BuglySdkManager::ReportCustomExp(const std::string& title, const std::string& msg, const std::string& stack) {
    crash::CrashReporter::ReportHandledException(title, msg, stack);
}

}  // namespace GameLogic
