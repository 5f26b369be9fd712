/*
 * Requests a scene load by name, then calls the optional callback with no arguments.
 */
#include "app/SceneController.h"

#include "platform/engine/SceneManager.h"

namespace GameLogic {

void SceneController::LoadScene(const std::string& name, const engine::CallablePtr& func) {
    engine::SceneManager::LoadScene(name);
    if (func && func->IsValid()) func->Call({});
}

}  // namespace GameLogic
