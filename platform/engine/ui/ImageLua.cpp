// Lua binding of Image.
#include "platform/engine/ui/Image.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterImageBindings(lua::State& state) {
    // A script's fillAmount goes through the setter, so 1.5 is stored as 1 and -2 as 0. The image
    // type and the other fill settings are not bound here.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<Image, Graphic>("Image")
        .AddField("sprite", &Image::sprite)
        .AddField("preserveAspect", &Image::preserveAspect)
        .AddProperty("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
