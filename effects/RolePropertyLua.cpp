// Lua binding of RoleProperty.
#include "effects/RoleProperty.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterRolePropertyBindings(lua::State& state) {
    lua::BindDescribed<RoleProperty>(state);
}

}  // namespace Corvane
