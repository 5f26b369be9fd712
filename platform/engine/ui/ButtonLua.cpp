// Lua binding of Button.
// Widget events are objects with AddListener(f), RemoveListener(f) and RemoveAllListeners(), as in
// `button.onClick:AddListener(function() ... end)`.
#include "platform/engine/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/EventLua.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterButtonBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Button, Selectable>("Button")
        .AddProperty("onClick", EventMember(&Button::onClick))
        .AddMethod("Press", &Button::Press)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
