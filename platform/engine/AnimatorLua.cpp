// Lua binding of Animator, its state records and clips.
#include "platform/engine/Animator.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterAnimatorBindings(lua::State& state) {
    lua::BindDescribed<AnimationClip>(state);
    lua::BindDescribed<AnimatorStateInfo>(state);
    lua::BindDescribed<Animator>(state);
}

}  // namespace engine
