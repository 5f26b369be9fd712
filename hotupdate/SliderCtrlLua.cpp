// Lua binding of the eased progress bar.
#include "hotupdate/SliderCtrl.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Makes SliderCtrl usable from Lua scripts. UpdateValue is registered with two lambdas, which keep
// its (value, max) and (value) forms apart under one name. Writing cur from a script has the same
// effect as the one-argument form: Update then eases the slider there.
void RegisterSliderCtrlBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<SliderCtrl, engine::Behaviour>("SliderCtrl")
        .AddField("cur", &SliderCtrl::cur)
        .AddField("slider", &SliderCtrl::slider)
        .AddField("progress", &SliderCtrl::progress)
        .AddMethod("SetValue", [](SliderCtrl& s, float value) { s.SetValue(value); })
        .AddMethod("UpdateValue", [](SliderCtrl& s, int value, int max) { s.UpdateValue(value, max); },
                   [](SliderCtrl& s, float value) { s.UpdateValue(value); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
