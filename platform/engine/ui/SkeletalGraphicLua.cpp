// Lua binding of SkeletalGraphic: a graphic scripts hand to Util.SetSpineGray.
#include "platform/engine/ui/SkeletalGraphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterSkeletalGraphicBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<SkeletalGraphic, Graphic>("SkeletalGraphic")
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
