#pragma once
// A behaviour that plays one clip of a sprite animation asset through its own frame clock and
// decides what happens when a sequence that plays once ends. Concrete displays (a UI image, a
// sprite renderer) show the frames. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "effects/FrameAnimation.h"
#include "effects/IFrameUpdater.h"
#include "effects/ScriptFunctions.h"
#include "effects/SpriteAnimationClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace Corvane {

enum class EndMode { DoNothing = 0, Hide = 1, Destory = 2, DisplayFirstFrame = 3 };

class SpriteAnimation : public engine::Behaviour, public IFrameUpdater {
public:
    using Sprites = std::vector<std::shared_ptr<engine::Object>>;

    // Plays clip nCurClipIndex from its start frame.
    void Play();
    void Play(int nClipIndex);
    // Plays frames beginFrame..endFrame of the current clip once.
    void PlayClamp(int beginFrame, int endFrame);
    void Stop();

    void OnComplete() override;
    void OnFrame(int nCurFrame) override = 0;

    // The sprites of clip nCurClipIndex; empty (with an error log) when there is no such clip.
    const Sprites& curSprites() const;
    bool isPlaying() const { return frameAnimation.isPlaying(); }

    FrameAnimation frameAnimation;
    bool autoPlay = false;
    bool isHiddenAtAwake = false;
    EndMode endMode = EndMode::DoNothing;
    std::function<void()> onComplete;
    int nCurClipIndex = 0;
    std::shared_ptr<SpriteAnimationClip> clips;

    const char* TypeName() const override { return "SpriteAnimation"; }

    static void Describe(auto& d) {
        using A = SpriteAnimation;
        d.Class("Corvane.SpriteAnimation", "Plays one clip of a sprite animation asset through its own frame clock",
                engine::BaseClass<engine::Behaviour>);
        d.NamespaceEnumeration("EndMode", "what happens when a sequence played once ends",
                               engine::Values<EndMode>{{"DoNothing", EndMode::DoNothing},
                                                       {"Hide", EndMode::Hide},
                                                       {"Destory", EndMode::Destory},
                                                       {"DisplayFirstFrame", EndMode::DisplayFirstFrame}});
        d.Method(
            "Play", "plays the current clip, or the given one, from its start frame", [](A& a) { a.Play(); },
            [](A& a, int clip) { a.Play(clip); });
        d.Method("PlayClamp", "plays frames beginFrame..endFrame of the current clip once", &A::PlayClamp);
        d.Method("Stop", "stops the clock", &A::Stop);
        d.ReadOnly("isPlaying", "whether the clock runs", &A::isPlaying);
        // A script holding the clock keeps the behaviour's memory.
        d.ReadOnly("frameAnimation", "the behaviour's own frame clock", [](std::shared_ptr<A> self) {
            return std::shared_ptr<FrameAnimation>(self, &self->frameAnimation);
        });
        // The clock's settings, so content sets them on the behaviour.
        d.Configured(
            "FPS", "frames per second of the clock; 0 counts as 30", [](const A& a) { return a.frameAnimation.FPS; },
            [](A& a, float fps) { a.frameAnimation.FPS = fps; });
        d.Configured(
            "loopType", "once, looping or ping-pong", [](const A& a) { return a.frameAnimation.loopType; },
            [](A& a, LoopType type) { a.frameAnimation.loopType = type; });
        d.Configured(
            "playOrder", "forwards or backwards", [](const A& a) { return a.frameAnimation.playOrder; },
            [](A& a, PlayOrder order) { a.frameAnimation.playOrder = order; });
        d.Configured("autoPlay", "plays whenever the behaviour is enabled", &A::autoPlay);
        d.Configured("isHiddenAtAwake", "keeps the display hidden when created", &A::isHiddenAtAwake);
        d.Configured("endMode", "what happens when a sequence played once ends", &A::endMode);
        d.Configured("nCurClipIndex", "the clip played", &A::nCurClipIndex);
        d.Configured("clips", "the sprite animation asset", &A::clips);
        d.Property(
            "onComplete", "called after a sequence played once ends",
            [](const A& a) {
                const auto* script = a.onComplete.target<ScriptCompletion>();
                return script ? script->fn : nullptr;
            },
            [](A& a, engine::CallablePtr fn) {
                a.onComplete = fn ? std::function<void()>(ScriptCompletion{std::move(fn)}) : nullptr;
            });
    }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Receiver and length for the current clip, clock stopped.
    void PrepareClock();
};

}  // namespace Corvane
