// Lua binding of Slider.
#include "platform/engine/ui/Slider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/EventLua.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/lua/Binder.h"

namespace engine {

// Assignments from Lua run the C++ setters, so they clamp the value and can fire onValueChanged,
// even when a script only changes minValue or maxValue. wholeNumbers and direction are not bound
// here, so this binding leaves them to C++ code.
void RegisterSliderBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Slider, Selectable>("Slider")
        .AddProperty("onValueChanged", EventMember(&Slider::onValueChanged))
        .AddProperty("value", &Slider::value, &Slider::set_value)
        .AddProperty("minValue", &Slider::minValue, &Slider::set_minValue)
        .AddProperty("maxValue", &Slider::maxValue, &Slider::set_maxValue)
        .AddProperty("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
