// Lua binding of SkeletonAnimation: scripts hand it to Util's skeleton colour helpers.
#include "platform/engine/SkeletonAnimation.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterSkeletonAnimationBindings(lua::State& state) {
    lua::BindDescribed<SkeletonAnimation>(state);
}

}  // namespace engine
