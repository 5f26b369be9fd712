#pragma once
// The clock of a flip-book animation: frames per second, once, looping or ping-pong, forwards
// or backwards, or a clamped range of frames. Each tick reports every frame that fell due to
// its receiver, then advances. A plain object, ticked by its owner every frame. Main thread only.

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
