// Lua binding of CanvasRenderer, made from its description.
#include "platform/engine/ui/CanvasRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterCanvasRendererBindings(lua::State& state) { lua::BindDescribed<CanvasRenderer>(state); }

}  // namespace engine
