// Lua binding of AnimationCurveContainer: scripts read (and may replace) its curves.
#include "effects/AnimationCurveContainer.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterAnimationCurveContainerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<AnimationCurveContainer, engine::Behaviour>("AnimationCurveContainer")
        .AddField("AnimDatas", &AnimationCurveContainer::AnimDatas)
        .EndClass();
}

}  // namespace Corvane
