// Lua binding of InputField.
#include "platform/engine/ui/InputField.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/EventLua.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterInputFieldBindings(lua::State& state) {
    // Assigning text from a script filters it and fires onValueChanged; SetTextWithoutNotify
    // filters in the same way but stays silent. isFocused is bound without a setter: focus changes
    // through the two methods, and activation is ignored on an inactive or non-interactable field,
    // so a script should read isFocused afterwards to know.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<InputField, Selectable>("InputField")
        .AddProperty("onValueChanged", EventMember(&InputField::onValueChanged))
        .AddProperty("onEndEdit", EventMember(&InputField::onEndEdit))
        .AddProperty("text", [](const InputField& f) { return f.text(); },
                     [](InputField& f, std::string_view t) { f.set_text(t); })
        .AddMethod("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .AddProperty("isFocused", &InputField::isFocused)
        .AddMethod("ActivateInputField", &InputField::ActivateInputField)
        .AddMethod("DeactivateInputField", &InputField::DeactivateInputField)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
