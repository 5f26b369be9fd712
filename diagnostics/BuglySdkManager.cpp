#include "diagnostics/BuglySdkManager.h"

namespace GameLogic {

namespace {

BuglySdkManager::ScriptBridge& Bridge() {
    static BuglySdkManager::ScriptBridge bridge;
    return bridge;
}

}  // namespace

void BuglySdkManager::SetScriptBridge(ScriptBridge bridge) { Bridge() = std::move(bridge); }

void BuglySdkManager::registerErroFun() {
    auto& bridge = Bridge();
    if (!bridge.setErrorHandler || !bridge.callFunction) return;
    bridge.setErrorHandler([call = bridge.callFunction](const std::string& message, const std::string& stack) {
        call("__G__TRACKBACK__", engine::ValueArray{engine::Value(message), engine::Value(stack)});
    });
}

}  // namespace GameLogic
