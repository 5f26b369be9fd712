// Lua binding of PlayerPrefs.
#include "platform/engine/PlayerPrefs.h"

#include <optional>
#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Exposes the stored preferences to Lua as static functions of engine.PlayerPrefs. The getters go
// through lambdas because a default argument is not part of a C++ function pointer's type: each
// takes an optional fallback and fills in the header's own default when it is absent.
void RegisterPlayerPrefsBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<PlayerPrefs>("PlayerPrefs")
        .AddStaticFunction("GetInt", [](std::string_view k, std::optional<int> d) { return PlayerPrefs::GetInt(k, d.value_or(0)); })
        .AddStaticFunction("GetFloat", [](std::string_view k, std::optional<float> d) { return PlayerPrefs::GetFloat(k, d.value_or(0.0f)); })
        .AddStaticFunction("GetString", [](std::string_view k, std::optional<std::string> d) {
            // The string from value_or lives until the full expression ends, so the view stays
            // valid throughout the call.
            return PlayerPrefs::GetString(k, d.value_or(""));
        })
        .AddStaticFunction("SetInt", &PlayerPrefs::SetInt)
        .AddStaticFunction("SetFloat", &PlayerPrefs::SetFloat)
        .AddStaticFunction("SetString", &PlayerPrefs::SetString)
        .AddStaticFunction("HasKey", &PlayerPrefs::HasKey)
        .AddStaticFunction("DeleteKey", &PlayerPrefs::DeleteKey)
        .AddStaticFunction("DeleteAll", &PlayerPrefs::DeleteAll)
        .AddStaticFunction("Save", &PlayerPrefs::Save)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
