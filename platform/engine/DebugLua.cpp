// Lua binding of Debug.
#include "platform/engine/Debug.h"

#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Makes three severities callable from Lua as engine.Debug.Log, LogWarning and LogError. The
// lambdas pass on the message alone, so listeners receive an empty stack trace for lines written
// by scripts.
void RegisterDebugBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Debug>("Debug")
        .AddStaticFunction("Log", [](std::string_view m) { engine::Debug::Log(m); })
        .AddStaticFunction("LogWarning", [](std::string_view m) { engine::Debug::LogWarning(m); })
        .AddStaticFunction("LogError", [](std::string_view m) { engine::Debug::LogError(m); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
