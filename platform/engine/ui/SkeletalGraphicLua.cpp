// Lua binding of SkeletalGraphic, made from its description.
#include "platform/engine/ui/SkeletalGraphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterSkeletalGraphicBindings(lua::State& state) { lua::BindDescribed<SkeletalGraphic>(state); }

}  // namespace engine
