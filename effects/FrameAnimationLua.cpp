// Lua binding of FrameAnimation and its enumerations.
#include "effects/FrameAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Exposes the frame clock and its two enumerations to scripts under Corvane. Scripts configure the
// rate, length, loop type and order, then call Play or PlayClamp and tick the clock themselves;
// the range, direction and time are read-only because starting a run sets them. The frame receiver
// is not bound here, so a script that builds its own clock follows it by reading nCurFrame and
// isPlaying after each tick.
void RegisterFrameAnimationBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .AddEnum<LoopType>("LoopType", {{"Once", LoopType::Once}, {"Loop", LoopType::Loop}, {"PingPong", LoopType::PingPong}})
        .AddEnum<PlayOrder>("PlayOrder", {{"Forward", PlayOrder::Forward}, {"Backwards", PlayOrder::Backwards}})
        .BeginClass<FrameAnimation>("FrameAnimation")
        .AddConstructor<>()
        .AddField("FPS", &FrameAnimation::FPS)
        .AddField("loopType", &FrameAnimation::loopType)
        .AddField("playOrder", &FrameAnimation::playOrder)
        .AddField("nLength", &FrameAnimation::nLength)
        .AddReadOnlyField("nBegin", &FrameAnimation::nBegin)
        .AddReadOnlyField("nEnd", &FrameAnimation::nEnd)
        .AddReadOnlyField("nSign", &FrameAnimation::nSign)
        .AddReadOnlyField("time", &FrameAnimation::time)
        .AddProperty("nCurFrame", &FrameAnimation::nCurFrame)
        .AddProperty("isPlaying", &FrameAnimation::isPlaying)
        .AddProperty("nStartFrame", &FrameAnimation::nStartFrame)
        .AddMethod("Play", [](FrameAnimation& f) { f.Play(); })
        .AddMethod("PlayClamp", &FrameAnimation::PlayClamp)
        .AddMethod("Stop", &FrameAnimation::Stop)
        .AddMethod("UpdateFrame", [](FrameAnimation& f, std::optional<float> dt) {
            // One script method covers both C++ overloads: without an argument the engine's delta
            // time is used.
            if (dt) {
                f.UpdateFrame(*dt);
            } else {
                f.UpdateFrame();
            }
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
