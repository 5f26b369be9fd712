// Lua binding of Object.
#include "platform/engine/Object.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/SceneManager.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

// Called before the asset, GameObject and Component bindings, because Object is the base class
// they build on.
void RegisterObjectBindings(lua::State& state) {
    lua::BindDescribed<engine::Object>(state);
}

}  // namespace engine
