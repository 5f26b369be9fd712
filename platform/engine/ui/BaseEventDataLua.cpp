// Lua binding of BaseEventData.
#include "platform/engine/ui/BaseEventData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// selectedObject is bound straight to the data member, so scripts can reach it as a field, whereas
// used is registered with a single accessor and no setter beside it.
void RegisterBaseEventDataBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<BaseEventData>("BaseEventData")
        .AddField("selectedObject", &BaseEventData::selectedObject)
        .AddMethod("Use", &BaseEventData::Use)
        .AddProperty("used", &BaseEventData::used)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
