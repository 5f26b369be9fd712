// Lua binding of Behaviour.
#include "platform/engine/Behaviour.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterBehaviourBindings(lua::State& state) {
    lua::BindDescribed<engine::Behaviour>(state);
}

}  // namespace engine
