#pragma once
// A behaviour that plays one clip of a sprite animation asset through its own frame clock and
// decides what happens when a sequence that plays once ends. Concrete displays (a UI image, a
// sprite renderer) show the frames. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "effects/FrameAnimation.h"
#include "effects/IFrameUpdater.h"
#include "effects/SpriteAnimationClip.h"
#include "platform/engine/Behaviour.h"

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

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Receiver and length for the current clip, clock stopped.
    void PrepareClock();
};

}  // namespace Corvane
