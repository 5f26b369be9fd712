/*
 * Awake marks its object persistent through the scene manager and does nothing when detached.
 */
#include "app/DontDestroyOnLoad.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace GameCore {

void DontDestroyOnLoad::Awake() {
    if (gameObject()) engine::SceneManager::DontDestroyOnLoad(*gameObject());
}

}  // namespace GameCore
