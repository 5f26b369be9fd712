// Lua binding of RectTransform.
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterRectTransformBindings(lua::State& state) {
    // The anchor and pivot setters also rewrite the Transform's local position to keep
    // anchoredPosition, while sizeDelta is just stored. The getters return copies, so a script has
    // to assign a whole vector back; changing x on one it has read leaves the rectangle alone.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<RectTransform, Component>("RectTransform")
        .AddProperty("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
        .AddProperty("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
        .AddProperty("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
        .AddProperty("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
        .AddProperty("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
