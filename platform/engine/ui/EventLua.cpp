// Lua bindings of the widget event types: AddListener(f), RemoveListener(f),
// RemoveAllListeners() and listenerCount, as in `button.onClick:AddListener(function() ... end)`.
#include "platform/engine/ui/Event.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

namespace {

// One body serves every payload type because the four members have the same names in each
// instantiation. The lambdas take the callable by value, so AddListener can move it into the event
// instead of copying it again.
template <class E>
void BindEvent(lua::Binder& b, const std::string& name) {
    b.BeginClass<E>(name)
        .AddMethod("AddListener", [](E& e, CallablePtr f) { return e.AddListener(std::move(f)); })
        .AddMethod("RemoveListener", [](E& e, CallablePtr f) { return e.RemoveListener(f); })
        .AddMethod("RemoveAllListeners", &E::RemoveAllListeners)
        .AddProperty("listenerCount", &E::listenerCount)
        .EndClass();
}

}  // namespace

// Each payload type is a distinct C++ class and needs its own script name. The argument must match
// exactly: Event<std::string> would not be covered by the InputFieldEvent line.
void RegisterEventBindings(lua::State& state) {
    lua::Binder binder(state);
    binder.BeginNamespace("engine");
    BindEvent<Event<>>(binder, "WidgetEvent");
    BindEvent<Event<bool>>(binder, "ToggleEvent");
    BindEvent<Event<float>>(binder, "SliderEvent");
    BindEvent<Event<int>>(binder, "DropdownEvent");
    BindEvent<Event<const std::string&>>(binder, "InputFieldEvent");
    binder.EndNamespace();
}

}  // namespace engine
