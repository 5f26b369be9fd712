// Lua binding of ContactEvents, made from its description.
#include "platform/engine/ui/ContactEvents.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Collider.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterContactEventsBindings(lua::State& state) { lua::BindDescribed<ContactEvents>(state); }

}  // namespace engine
