// RuntimeResLoader: the low-memory clean-up and its script notifications.

#include <exception>
#include <utility>

#include "app/BaseLogger.h"
#include "app/Util.h"
#include "resources/AssetBundleManager.h"
#include "resources/RuntimeResLoader.h"

namespace ResMgr {

using GameCore::BaseLogger;

void RuntimeResLoader::CallLuaGlobalFunction(const std::string& funcName, const engine::ValueArray& args) {
    if (!GameLogic::Util::scriptCaller.IsFilled()) {
        BaseLogger::LogWarning(engine::Value("[RuntimeResLoader] LuaMgr not ready, skip calling: " + funcName));
        return;
    }
    try {
        GameLogic::Util::scriptCaller(funcName, args);
    } catch (const std::exception& e) {
        BaseLogger::LogErrorFormat("[RuntimeResLoader] Call lua function '{0}' failed: {1}", funcName, std::string(e.what()));
    } catch (...) {
        BaseLogger::LogErrorFormat("[RuntimeResLoader] Call lua function '{0}' failed: {1}", funcName, "unknown error");
    }
}

int32_t RuntimeResLoader::ForceUnloadUnusedAssets() {
    const int32_t released = ReleaseEntries([](const ResData& e) { return e.RefCount <= 0 && e.IsFinish; }, false);
    if (auto manager = AssetBundleManager::Instance()) manager->UnLoadUnUseAssetBundles();
    CallLuaGlobalFunction("OnCSharpMemoryCleaned", engine::ValueArray{engine::Value(released)});
    return released;
}

void RuntimeResLoader::ExecuteMemoryCleanup() {
    BaseLogger::Log(engine::Value("[RuntimeResLoader] Executing memory cleanup on main thread"));
    CallLuaGlobalFunction("OnIOSMemoryWarning", engine::ValueArray{engine::Value(_warningCount)});
    ForceUnloadUnusedAssets();
    // Unloading every unreferenced asset engine-wide: the headless engine has no such call; the
    // assets read from a bundle are owned by it and go when the sweep closes the bundle.
    if (_warningCount >= 2) {
        BaseLogger::LogError(engine::Value("[RuntimeResLoader] Critical memory situation! Triggering emergency cleanup."));
        CallLuaGlobalFunction("OnIOSMemoryCritical", engine::ValueArray{});
        _warningCount = 0;
    }
}

}  // namespace ResMgr
