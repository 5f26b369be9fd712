#include "tools/marlin/StartScene.h"

#include "platform/engine/GameObject.h"

namespace marlin_cli {

void BuildStartScene() {
    // The settings and entry behaviours join this scene once the application core lands.
    engine::GameObject::Create("Start");
}

}  // namespace marlin_cli
