// Lua binding of the eased progress bar.
#include "hotupdate/SliderCtrl.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterSliderCtrlBindings(lua::State& state) { lua::BindDescribed<SliderCtrl>(state); }

}  // namespace GameLogic
