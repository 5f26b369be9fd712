// Lua bindings of the widget event types: AddListener(f), RemoveListener(f),
// RemoveAllListeners() and listenerCount, as in `button.onClick:AddListener(function() ... end)`.
#include "platform/engine/ui/Event.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterEventBindings(lua::State& state) {
    lua::BindDescribed<Event<>>(state);
    lua::BindDescribed<Event<bool>>(state);
    lua::BindDescribed<Event<float>>(state);
    lua::BindDescribed<Event<int>>(state);
    lua::BindDescribed<Event<const std::string&>>(state);
    lua::BindDescribed<Event<Vector2>>(state);
}

}  // namespace engine
