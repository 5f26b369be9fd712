// Lua binding of Prefab.
#include "platform/engine/Prefab.h"

#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Registers Prefab with Lua as a class derived from Object and adds no functions of its own, so
// neither Parse nor Instantiate is bound here.
void RegisterPrefabBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Prefab, engine::Object>("Prefab")
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
