/*
 * Turns elapsed time into frame numbers for a receiver. Play or PlayClamp picks the end rule and
 * resets the time; UpdateFrame then reports the current frame, advances it and applies that rule,
 * once per period due. A frame is therefore reported at the end of its period, not when play
 * starts. Every start and stop changes the run generation, which lets a tick notice that a
 * callback has replaced its run.
 */
#include "effects/FrameAnimation.h"

#include <algorithm>
#include <cmath>

#include "app/BaseLogger.h"
#include "effects/IFrameUpdater.h"
#include "platform/engine/Time.h"

namespace Corvane {

void FrameAnimation::Stop() {
    isPlaying_ = false;
    ++runGeneration_;
}

void FrameAnimation::Play() {
    Stop();
    if (nLength <= 0) return;
    const bool backwards = playOrder == PlayOrder::Backwards;
    nStartFrame_ = backwards ? nLength - 1 : 0;
    nSign = backwards ? -1 : 1;
    switch (loopType) {
        case LoopType::Loop: rule_ = EndRule::Loop; break;
        case LoopType::PingPong: rule_ = EndRule::PingPong; break;
        default: rule_ = EndRule::Once; break;
    }
    time = 0;
    nCurFrame_ = nStartFrame_;
    isPlaying_ = true;
}

void FrameAnimation::PlayClamp(int beginFrame, int endFrame) {
    Stop();
    if (nLength <= 0) {
        GameCore::BaseLogger::LogError("nLength <= 0");
        return;
    }
    if (beginFrame < 0 || beginFrame >= nLength || endFrame < 0 || endFrame >= nLength) {
        GameCore::BaseLogger::LogError("beginFrame or endFrame Error!!!");
        return;
    }
    nBegin = beginFrame;
    nEnd = endFrame;
    // Equal begin and end count as forwards: that one frame is reported, then the run completes.
    nSign = endFrame < beginFrame ? -1 : 1;
    rule_ = EndRule::Clamp;
    time = 0;
    nCurFrame_ = beginFrame;
    isPlaying_ = true;
}

void FrameAnimation::UpdateFrame() { UpdateFrame(static_cast<float>(engine::Time::deltaTime())); }

void FrameAnimation::UpdateFrame(float deltaTime) {
    if (!isPlaying_) return;
    if (FPS == 0) FPS = 30;
    time += deltaTime;
    const float period = 1.0f / FPS;
    if (time <= period) return;
    // A slow tick catches up: at 10 FPS, 0.25 s reports two frames and leaves 0.05 s for the next
    // tick.
    const int due = static_cast<int>(std::floor(time / period));
    const unsigned generation = runGeneration_;
    for (int i = 0; i < due; ++i) {
        if (!isPlaying_) break;
        if (iFrameUpdater) iFrameUpdater->OnFrame(nCurFrame_);
        // The receiver restarted or stopped the clock: the new run keeps its own time.
        if (generation != runGeneration_) return;
        nCurFrame_ += nSign;
        ApplyEndRule();
        if (generation != runGeneration_) return;
    }
    time -= static_cast<float>(due) * period;
}

void FrameAnimation::ApplyEndRule() {
    const bool outside = nCurFrame_ < 0 || nCurFrame_ >= nLength;
    switch (rule_) {
        case EndRule::Loop:
            // Backwards over 4 frames, stepping below 0 returns to 3.
            if (outside) nCurFrame_ = nStartFrame_;
            break;
        case EndRule::Once:
            if (outside) Complete();
            break;
        case EndRule::PingPong:
            // The end frames are not shown twice; a single frame just stays.
            if (nSign > 0 && nCurFrame_ >= nLength) {
                nSign = -1;
                // With 4 frames the order is 0 1 2 3 2 1 0 1; the clamp to 0 covers a length of
                // one.
                nCurFrame_ = std::max(nLength - 2, 0);
            } else if (nSign < 0 && nCurFrame_ < 0) {
                nSign = 1;
                nCurFrame_ = std::min(1, nLength - 1);
            }
            break;
        case EndRule::Clamp:
            if ((nSign > 0 && nCurFrame_ > nEnd) || (nSign < 0 && nCurFrame_ < nEnd)) Complete();
            break;
    }
}

void FrameAnimation::Complete() {
    // Stopped before the callback, so a Play made inside OnComplete survives, and the changed
    // generation ends the current tick.
    Stop();
    if (iFrameUpdater) iFrameUpdater->OnComplete();
}

}  // namespace Corvane
