// Lua binding of LuaBehaviour, and its registration as a component for prefabs.
#include "scripting/LuaBehaviour.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaDescriber.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

void RegisterLuaBehaviourBindings(lua::State& state) {
    // As a component, so prefabs can name it, configure its data and wire a widget's event to
    // its click receivers.
    engine::ComponentRegistry::Register<LuaBehaviour>();
    lua::BindDescribed<LuaBehaviour>(state);
}

}  // namespace GameLogic
