// Lua binding of Dropdown, made from its description.
#include "platform/engine/ui/Dropdown.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterDropdownBindings(lua::State& state) { lua::BindDescribed<Dropdown>(state); }

}  // namespace engine
