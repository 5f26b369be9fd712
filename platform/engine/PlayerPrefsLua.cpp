// Lua binding of PlayerPrefs.
#include "platform/engine/PlayerPrefs.h"

#include <optional>
#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

// Makes the functions listed in PlayerPrefs::Describe callable from Lua in the given state,
// through BindDescribed.
void RegisterPlayerPrefsBindings(lua::State& state) {
    lua::BindDescribed<engine::PlayerPrefs>(state);
}

}  // namespace engine
