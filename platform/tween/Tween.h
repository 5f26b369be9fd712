#pragma once
// One animation over time: a value tween, a shake or a sequence of them. A tween has a
// duration per pass, a delay before its first pass, a number of passes (loops) and how passes
// follow each other, an easing, and callbacks. Its position runs from 0 to duration x loops;
// each position maps to one state of the target, so a tween can be moved to any position,
// played backwards or completed at once. Held by shared_ptr: the manager advances playing
// tweens once per frame, a sequence advances its children. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Easing.h"

namespace engine {
class Object;
}

namespace tween {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    static constexpr int kInfiniteLoops = -1;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; each returns the tween for chaining. Ignored once the tween is in a sequence
    // that has started (its timing is then fixed).
    Tween& SetDelay(double seconds);
    // loops < 0: forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Easing easing);
    Tween& SetEase(EasingCurve curve);
    Tween& SetId(std::string id);
    // The object the tween animates: kill and complete by target use the key; the tween is
    // killed quietly once `guard` is destroyed or released, so it never writes to a dead object.
    Tween& SetTarget(const void* key, std::weak_ptr<engine::Object> guard = {});
    // Advances with unscaled frame time (ignores Time.timeScale) when true.
    Tween& SetUpdateUnscaled(bool unscaled);
    // false: the tween stays alive at its end (can be played backwards or restarted).
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    // After each pass, in either direction (the last pass too).
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);
    // Reaching position 0 while playing backwards.
    Tween& OnRewind(Callback fn);
    Tween& OnKill(Callback fn);

    // Control.
    void Play();            // plays forwards from where it is
    void PlayBackwards();   // plays towards position 0
    void Pause();
    void Restart();         // position 0 (delay again), then plays forwards
    // Jumps to the end (forever-looping tweens: the end of the current pass), firing the
    // completion callbacks, then kills when auto-kill is on.
    void Complete();
    // Stops for good; with complete the target is first moved to the end state.
    void Kill(bool complete = false);
    // Moves to `position` (seconds into the passes, delay excluded) without playing.
    void Goto(double position);

    // State.
    double duration() const { return duration_; }
    int loops() const { return loops_; }
    double delay() const { return delay_; }
    double position() const { return position_; }
    // Duration x loops; infinite for forever-looping tweens.
    double FullDuration() const;
    bool isPlaying() const { return playing_ && !killed_; }
    bool isBackwards() const { return backwards_; }
    bool isComplete() const { return completed_; }
    bool isActive() const { return !killed_; }
    bool isStarted() const { return started_; }
    bool updatesUnscaled() const { return unscaled_; }
    const std::string& id() const { return id_; }
    const void* targetKey() const { return targetKey_; }
    // False once the guarded target is gone.
    bool TargetAlive() const;
    bool inSequence() const { return parent_ != nullptr; }

    // Called by the manager (root tweens) with this frame's time.
    void Advance(double dt);

protected:
    explicit Tween(double duration);
    // Reads start values from the target; called once, when the tween first starts.
    virtual void Capture() {}
    // Writes the state at eased progress `eased` of pass `loop` (0-based); `fraction` is the
    // pass's linear progress after yoyo folding.
    virtual void Apply(float eased, float fraction, int loop) = 0;
    void set_duration(double d) { duration_ = d < 0 ? 0 : d; }
    LoopType loopType() const { return loopType_; }
    float EaseAt(float fraction) const;

private:
    friend class Sequence;
    friend class TweenManager;
    // Moves to `target` and fires the callbacks of what was crossed.
    void MoveTo(double target);
    void StartOnce();
    void ApplyPosition(double position);
    int LoopIndexAt(double position) const;
    void FinishForwards();
    void FinishBackwards();
    // The span the tween takes inside a sequence: delay + full duration (one pass if forever).
    double SpanInSequence() const;
    // A sequence places the tween at `local` seconds after its start (delay included).
    void PlaceInSequence(double local);

    double duration_ = 0;
    double delay_ = 0;
    double delayElapsed_ = 0;
    double position_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Easing easing_ = Easing::Linear;
    EasingCurve curve_;
    std::string id_;
    const void* targetKey_ = nullptr;
    std::weak_ptr<engine::Object> guard_;
    bool guarded_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool backwards_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    Sequence* parent_ = nullptr;
    int64_t bornFrame_ = -1;  // the frame it was handed to the manager in
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onRewind_, onKill_;
};

}  // namespace tween
