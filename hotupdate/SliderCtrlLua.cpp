// Lua binding of the eased progress bar.
#include "hotupdate/SliderCtrl.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

void RegisterSliderCtrlBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<SliderCtrl, engine::Behaviour>("SliderCtrl")
        .AddField("cur", &SliderCtrl::cur)
        .AddMethod("SetValue", [](SliderCtrl& s, float value) { s.SetValue(value); })
        .AddMethod("UpdateValue", [](SliderCtrl& s, float value) { s.UpdateValue(value); })
        .AddMethod("UpdateValueOf", [](SliderCtrl& s, int value, int max) { s.UpdateValue(value, max); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
