// Lua binding of RectTransform, made from its description.
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterRectTransformBindings(lua::State& state) { lua::BindDescribed<RectTransform>(state); }

}  // namespace engine
