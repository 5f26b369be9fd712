// Lua binding of ScrollRect, made from its description.
#include "platform/engine/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterScrollRectBindings(lua::State& state) { lua::BindDescribed<ScrollRect>(state); }

}  // namespace engine
