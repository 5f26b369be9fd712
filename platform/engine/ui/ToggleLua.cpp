// Lua binding of Toggle.
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/EventLua.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/lua/Binder.h"

namespace engine {

// Assigning isOn from a script goes through set_isOn, while SetIsOnWithoutNotify is bound as a
// separate method for changing the state quietly. The class is declared with Selectable as its
// base.
void RegisterToggleBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Toggle, Selectable>("Toggle")
        .AddProperty("onValueChanged", EventMember(&Toggle::onValueChanged))
        .AddProperty("isOn", &Toggle::isOn, &Toggle::set_isOn)
        .AddMethod("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
