// Lua binding of PointerEventData.
#include "platform/engine/ui/PointerEventData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterPointerEventDataBindings(lua::State& state) {
    // The three object fields start out null, so a handler has to check them before use. The
    // button, click time, click eligibility, raw press, last press, current raycast and hovered
    // list are not bound here, so a script cannot tell through this class which button an event
    // belongs to or which objects are hovered.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<PointerEventData, BaseEventData>("PointerEventData")
        .AddField("pointerId", &PointerEventData::pointerId)
        .AddField("position", &PointerEventData::position)
        .AddField("delta", &PointerEventData::delta)
        .AddField("pressPosition", &PointerEventData::pressPosition)
        .AddField("scrollDelta", &PointerEventData::scrollDelta)
        .AddField("clickCount", &PointerEventData::clickCount)
        .AddField("dragging", &PointerEventData::dragging)
        .AddField("pointerEnter", &PointerEventData::pointerEnter)
        .AddField("pointerPress", &PointerEventData::pointerPress)
        .AddField("pointerDrag", &PointerEventData::pointerDrag)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
