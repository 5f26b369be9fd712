/*
 * Drives the frame clock from the current clip: playing sets the clock's receiver and length,
 * Update advances it, and OnComplete applies the end mode before the callback. Subclasses show the
 * frames through OnFrame.
 */
#include "effects/SpriteAnimation.h"

#include <string>

#include "app/BaseLogger.h"
#include "platform/engine/GameObject.h"

namespace Corvane {

const SpriteAnimation::Sprites& SpriteAnimation::curSprites() const {
    // Outlives the call, since the function returns a reference.
    static const Sprites none;
    const SpriteAnimationClip::Clip* clip = clips ? (*clips)[nCurClipIndex] : nullptr;
    if (!clip) {
        GameCore::BaseLogger::LogError("SpriteAnimation " + objectName() + ": no clip " +
                                       std::to_string(nCurClipIndex));
        return none;
    }
    return clip->sprites;
}

// Runs before each play because the clip may have changed since; a missing clip gives length 0.
void SpriteAnimation::PrepareClock() {
    frameAnimation.iFrameUpdater = this;
    frameAnimation.Stop();
    frameAnimation.nLength = static_cast<int>(curSprites().size());
}

void SpriteAnimation::Play() {
    PrepareClock();
    frameAnimation.Play();
}

void SpriteAnimation::Play(int nClipIndex) {
    // The index stays set, so a later Play() without an argument repeats this clip.
    nCurClipIndex = nClipIndex;
    Play();
}

void SpriteAnimation::PlayClamp(int beginFrame, int endFrame) {
    PrepareClock();
    frameAnimation.PlayClamp(beginFrame, endFrame);
}

void SpriteAnimation::Stop() { frameAnimation.Stop(); }

void SpriteAnimation::OnEnable() {
    if (autoPlay) Play();
}

void SpriteAnimation::Update() { frameAnimation.UpdateFrame(); }

void SpriteAnimation::OnDestroy() { Stop(); }

void SpriteAnimation::OnComplete() {
    switch (endMode) {
        // Goes back to the clock's start frame, which need not be frame 0.
        case EndMode::DisplayFirstFrame: OnFrame(frameAnimation.nStartFrame()); break;
        case EndMode::Destory:
            if (gameObject()) engine::Object::Destroy(gameObject()->SharedFromThis());
            break;
        case EndMode::Hide:
            if (gameObject()) gameObject()->SetActive(false);
            break;
        case EndMode::DoNothing: break;
    }
    if (onComplete) {
        auto callback = onComplete;  // it may replace itself
        callback();
    }
}

}  // namespace Corvane
