// Lua bindings of the texture and material ambience (UVScroll, UVMove, Wind, FaceControl) and
// the camera drift.
#include "effects/UVScroll.h"

#include "effects/CameraTween.h"
#include "effects/EffectsBindingsLua.h"
#include "effects/FaceControl.h"
#include "effects/UVMove.h"
#include "effects/Wind.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// The scroll speeds multiply the total time, so changing one also shifts the texture at once: at
// 10 seconds, raising UVMove's XSpeed from 0.1 to 0.15 moves the offset from 1 to 1.5. UVScroll's
// offsetX is read-only because each update computes it afresh. For Wind, maxSpeed is read on
// enabling but minSpeed only when the wait ends, so a change to minSpeed during a gust still
// counts. Wind's Reset only disables the behaviour, and its material list is not bound.
void RegisterMaterialAmbienceBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<UVScroll, engine::Behaviour>("UVScroll")
        .AddField("speedX", &UVScroll::speedX)
        .AddReadOnlyField("offsetX", &UVScroll::offsetX)
        .EndClass()
        .BeginClass<UVMove, engine::Behaviour>("UVMove")
        .AddField("Mat", &UVMove::Mat)
        .AddField("XSpeed", &UVMove::XSpeed)
        .AddField("YSpeed", &UVMove::YSpeed)
        .EndClass()
        .BeginClass<Wind, engine::Behaviour>("Wind")
        .AddField("duration", &Wind::duration)
        .AddField("minSpeed", &Wind::minSpeed)
        .AddField("maxSpeed", &Wind::maxSpeed)
        .AddMethod("Reset", &Wind::Reset)
        .EndClass()
        .BeginClass<FaceControl, engine::Behaviour>("FaceControl")
        .AddField("eyeEmotionSwitch", &FaceControl::eyeEmotionSwitch)
        .AddField("mouthSwitch", &FaceControl::mouthSwitch)
        .AddField("eyeEmotionRepeat", &FaceControl::eyeEmotionRepeat)
        .AddField("mouthEamotionRepeat", &FaceControl::mouthEamotionRepeat)
        .AddField("eyeEmotionFps", &FaceControl::eyeEmotionFps)
        .AddField("mouthEmotionFps", &FaceControl::mouthEmotionFps)
        .EndClass()
        .BeginClass<CameraTween, engine::Behaviour>("CameraTween")
        .AddField("randomTargetPos1", &CameraTween::randomTargetPos1)
        .AddField("randomTargetPos2", &CameraTween::randomTargetPos2)
        .AddField("randomTargetPos3", &CameraTween::randomTargetPos3)
        .AddField("duration", &CameraTween::duration)
        .EndClass();
}

}  // namespace Corvane
