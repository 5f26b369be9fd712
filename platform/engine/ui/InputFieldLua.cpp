// Lua binding of InputField, made from its description.
#include "platform/engine/ui/InputField.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterInputFieldBindings(lua::State& state) { lua::BindDescribed<InputField>(state); }

}  // namespace engine
