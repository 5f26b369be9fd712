// Lua binding of AxisEventData.
#include "platform/engine/ui/AxisEventData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/lua/Binder.h"

namespace engine {

// Publishes the class to Lua as engine.AxisEventData with BaseEventData as its base, so only the
// two fields that AxisEventData itself declares are bound here; inherited members are left to the
// base.
void RegisterAxisEventDataBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AxisEventData, BaseEventData>("AxisEventData")
        .AddField("moveDir", &AxisEventData::moveDir)
        .AddField("moveVector", &AxisEventData::moveVector)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
