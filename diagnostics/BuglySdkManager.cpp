#include "diagnostics/BuglySdkManager.h"

#include "app/Util.h"

namespace GameLogic {

GameCore::Seam<void(BuglySdkManager::ErrorHandler handler)> BuglySdkManager::errorHandlerSetter{
    "BuglySdkManager.errorHandlerSetter"};

void BuglySdkManager::registerErroFun() {
    if (!errorHandlerSetter.IsFilled()) return;
    errorHandlerSetter([](const std::string& message, const std::string& stack) {
        Util::scriptCaller("__G__TRACKBACK__", engine::ValueArray{engine::Value(message), engine::Value(stack)});
    });
}

}  // namespace GameLogic
