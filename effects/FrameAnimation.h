#pragma once
// The clock of a flip-book animation: frames per second, once, looping or ping-pong, forwards
// or backwards, or a clamped range of frames. Each tick reports every frame that fell due to
// its receiver, then advances. A plain object, ticked by its owner every frame. Main thread only.

#include <memory>
#include <optional>

#include "platform/engine/DescribeTags.h"

namespace Corvane {

class IFrameUpdater;

enum class LoopType { Once = 0, Loop = 1, PingPong = 2 };
enum class PlayOrder { Forward = 0, Backwards = 1 };

class FrameAnimation {
public:
    // Starts from the first frame (the last when Backwards); with no frames it stays stopped.
    void Play();
    // Plays beginFrame to endFrame (either direction) once. Out-of-range frames or no frames
    // log an error and leave the clock stopped.
    void PlayClamp(int beginFrame, int endFrame);
    void Stop();
    // One frame of the engine clock.
    void UpdateFrame();
    // One tick of `deltaTime` seconds.
    void UpdateFrame(float deltaTime);

    int nCurFrame() const { return nCurFrame_; }
    bool isPlaying() const { return isPlaying_; }
    int nStartFrame() const { return nStartFrame_; }

    float FPS = 30;
    LoopType loopType = LoopType::Once;
    PlayOrder playOrder = PlayOrder::Forward;
    int nLength = 0;
    int nBegin = 0;
    int nEnd = 0;
    int nSign = 1;
    // Not owned: the owner of the clock sets itself here and outlives it.
    IFrameUpdater* iFrameUpdater = nullptr;
    float time = 0;

    static void Describe(auto& d) {
        using F = FrameAnimation;
        d.Class("Corvane.FrameAnimation", "The frame clock of a flip-book animation");
        d.NamespaceEnumeration("LoopType", "what happens after the last frame",
                               engine::Values<LoopType>{
                                   {"Once", LoopType::Once}, {"Loop", LoopType::Loop}, {"PingPong", LoopType::PingPong}});
        d.NamespaceEnumeration("PlayOrder", "which way the frames run",
                               engine::Values<PlayOrder>{{"Forward", PlayOrder::Forward}, {"Backwards", PlayOrder::Backwards}});
        d.Factory("a stopped clock at 30 frames per second", [] { return std::make_shared<F>(); });
        d.Configured("FPS", "frames per second; 0 counts as 30", &F::FPS);
        d.Configured("loopType", "once, looping or ping-pong", &F::loopType);
        d.Configured("playOrder", "forwards or backwards", &F::playOrder);
        d.Field("nLength", "number of frames", &F::nLength);
        d.ReadOnly("nBegin", "first frame of a clamped run", &F::nBegin);
        d.ReadOnly("nEnd", "last frame of a clamped run", &F::nEnd);
        d.ReadOnly("nSign", "step per frame, +1 or -1", &F::nSign);
        d.ReadOnly("time", "seconds not yet turned into frames", &F::time);
        d.ReadOnly("nCurFrame", "the frame shown next", &F::nCurFrame);
        d.ReadOnly("isPlaying", "whether the clock runs", &F::isPlaying);
        d.ReadOnly("nStartFrame", "the frame a run started from", &F::nStartFrame);
        d.Method("Play", "starts from the first frame (the last when backwards)", [](F& f) { f.Play(); });
        d.Method("PlayClamp", "plays beginFrame to endFrame once, in either direction", &F::PlayClamp);
        d.Method("Stop", "stops the clock", &F::Stop);
        d.Method("UpdateFrame", "one tick of the given seconds, or of the frame time", [](F& f, std::optional<float> dt) {
            if (dt) {
                f.UpdateFrame(*dt);
            } else {
                f.UpdateFrame();
            }
        });
    }

private:
    enum class EndRule { Once, Loop, PingPong, Clamp };

    void ApplyEndRule();
    void Complete();

    EndRule rule_ = EndRule::Once;
    int nCurFrame_ = 0;
    bool isPlaying_ = false;
    int nStartFrame_ = 0;
    // Counts starts and stops, so a tick sees when its receiver restarted the clock.
    unsigned runGeneration_ = 0;
};

}  // namespace Corvane
