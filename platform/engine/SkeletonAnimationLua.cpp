// Lua binding of SkeletonAnimation: scripts hand it to Util's skeleton colour helpers.
#include "platform/engine/SkeletonAnimation.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterSkeletonAnimationBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<SkeletonAnimation, Behaviour>("SkeletonAnimation")
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
