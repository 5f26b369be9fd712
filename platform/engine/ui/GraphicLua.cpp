// Lua binding of Graphic.
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterGraphicBindings(lua::State& state) {
    // Scripts get the colour and the raycast switch as plain fields. The material, maskable and
    // the rectangle and canvas lookups are not bound here, so they stay native.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Graphic, Behaviour>("Graphic")
        .AddField("color", &Graphic::color)
        .AddField("raycastTarget", &Graphic::raycastTarget)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
