// Lua binding of Slider, made from its description.
#include "platform/engine/ui/Slider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterSliderBindings(lua::State& state) { lua::BindDescribed<Slider>(state); }

}  // namespace engine
