// Lua binding of EventTriggerListener (contact and pointer callbacks as fields), and its
// registration as a component for prefabs.
#include "scripting/EventTriggerListener.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaDescriber.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

void RegisterEventTriggerListenerBindings(lua::State& state) {
    engine::ComponentRegistry::Register<EventTriggerListener>();
    lua::BindDescribed<EventTriggerListener>(state);
}

}  // namespace GameLogic
