// Lua binding of Transform.
#include "platform/engine/Transform.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterTransformBindings(lua::State& state) {
    // Scripts that call SetParent with one argument keep the world placement, through the
    // one-argument lambda in Transform::Describe.
    lua::BindDescribed<Transform>(state);
}

}  // namespace engine
