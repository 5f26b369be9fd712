// Lua binding of SceneController (scene loads with a completion callback).
#include "app/AppBindingsLua.h"
#include "app/SceneController.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterSceneControllerBindings(lua::State& state) { lua::BindDescribed<SceneController>(state); }

}  // namespace GameLogic
