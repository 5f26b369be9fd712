// Lua binding of Selectable.
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Scripts set interactable through its setter, so switching it off from Lua also drops the
// selection. Colours, transition and navigation are not bound here and stay with the C++ side.
void RegisterSelectableBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Selectable, Behaviour>("Selectable")
        .AddProperty("interactable", &Selectable::interactable, &Selectable::set_interactable)
        .AddMethod("IsInteractable", &Selectable::IsInteractable)
        .AddMethod("Select", &Selectable::Select)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
