/*
 * Runs the life of a tween: waiting, starting, moving through its passes, completing, rewinding
 * and being killed. Advance, Goto, Complete and PlaceInSequence all change the position through
 * MoveTo, which starts the tween if needed, applies the value and then raises callbacks.
 * Subclasses supply Capture and Apply. Callbacks may kill the tween, so killed_ is tested again
 * after they run. A tween with a parent leaves stopping and auto-kill to its sequence.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"

namespace tween {

Tween::Tween(double duration) { set_duration(duration); }

Tween& Tween::SetDelay(double seconds) {
    if (!started_) delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (started_) return *this;
    // Negative counts mean endless and 0 is treated as one pass, so FullDuration does not multiply
    // by zero.
    loops_ = loops < 0 ? kInfiniteLoops : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetEase(Easing easing) {
    easing_ = easing;
    // EaseAt prefers a curve, so an old one must be cleared for the named easing to take effect.
    curve_ = nullptr;
    return *this;
}

Tween& Tween::SetEase(EasingCurve curve) {
    curve_ = std::move(curve);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* key, std::weak_ptr<engine::Object> guard) {
    targetKey_ = key;
    // Must be read before the guard is moved from. An empty guard leaves the tween unguarded, and
    // TargetAlive then reports true.
    guarded_ = !guard.expired();
    guard_ = std::move(guard);
    return *this;
}

Tween& Tween::SetUpdateUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::OnStart(Callback fn) { onStart_ = std::move(fn); return *this; }
Tween& Tween::OnUpdate(Callback fn) { onUpdate_ = std::move(fn); return *this; }
Tween& Tween::OnStepComplete(Callback fn) { onStepComplete_ = std::move(fn); return *this; }
Tween& Tween::OnComplete(Callback fn) { onComplete_ = std::move(fn); return *this; }
Tween& Tween::OnRewind(Callback fn) { onRewind_ = std::move(fn); return *this; }
Tween& Tween::OnKill(Callback fn) { onKill_ = std::move(fn); return *this; }

double Tween::FullDuration() const {
    if (duration_ <= 0) return 0;
    if (loops_ == kInfiniteLoops) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

bool Tween::TargetAlive() const {
    if (!guarded_) return true;
    auto target = guard_.lock();
    return target && !target->IsDestroyed();
}

float Tween::EaseAt(float fraction) const { return curve_ ? curve_(fraction) : Ease(easing_, fraction); }

// With passes of 1 second, position 2.5 is in pass 2, while 2.0 belongs to pass 1 and shows as its
// end, not as the start of pass 2.
int Tween::LoopIndexAt(double position) const {
    if (duration_ <= 0) return 0;
    // A position on a pass boundary shows the end of the pass before it.
    int loop = position <= 0 ? 0 : static_cast<int>(std::ceil(position / duration_)) - 1;
    if (loops_ != kInfiniteLoops && loop >= loops_) loop = loops_ - 1;
    return loop < 0 ? 0 : loop;
}

void Tween::ApplyPosition(double position) {
    if (duration_ <= 0) {
        Apply(EaseAt(1), 1, 0);
        return;
    }
    const int loop = LoopIndexAt(position);
    double fraction = (position - loop * duration_) / duration_;
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    // Mirroring comes before easing, so the way back retraces the same curve: 1.25 passes in, the
    // fraction is 0.75.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    const float f = static_cast<float>(fraction);
    Apply(EaseAt(f), f, loop);
}

void Tween::StartOnce() {
    if (started_) return;
    // Set before the callback, so that a Goto from onStart_ does not capture a second time.
    // Capture comes before the first Apply, which would overwrite the start value.
    started_ = true;
    Capture();
    if (onStart_) onStart_();
}

void Tween::MoveTo(double target) {
    // An endless child counts as one pass, matching SpanInSequence; otherwise it would have no end
    // within the sequence.
    const double full = parent_ && loops_ == kInfiniteLoops ? duration_ : FullDuration();
    target = target < 0 ? 0 : (target > full ? full : target);
    const double old = position_;
    position_ = target;
    StartOnce();
    ApplyPosition(target);
    if (onUpdate_) onUpdate_();
    if (killed_) return;
    // Counts the pass boundaries crossed, so one long step reports each: from 0.5 to 2.5 with
    // passes of 1 gives 2 - 0 = 2. Going backwards, rounding up gives 3 - 1 = 2.
    int passesEnded = 0;
    if (duration_ > 0 && target > old)
        passesEnded = static_cast<int>(std::floor(target / duration_) - std::floor(old / duration_));
    else if (duration_ > 0 && target < old)
        passesEnded = static_cast<int>(std::ceil(old / duration_) - std::ceil(target / duration_));
    else if (duration_ <= 0 && !completed_)
        passesEnded = 1;
    for (int i = 0; i < passesEnded && onStepComplete_ && !killed_; ++i) onStepComplete_();
    if (killed_) return;
    // Completion needs an arrival at the end; being placed there again does not repeat it. A tween
    // without length cannot move, so completed_ makes it finish once.
    if (target >= full && (target > old || (duration_ <= 0 && !completed_)) && !backwards_) FinishForwards();
    else if (target < full) completed_ = false;
    // A free tween reports a rewind only when played backwards, so Goto(0) while playing forwards
    // stays silent; a child also reports it when its sequence takes it back.
    if (target <= 0 && old > 0 && (backwards_ || parent_)) FinishBackwards();
}

void Tween::FinishForwards() {
    completed_ = true;
    if (!parent_) playing_ = false;
    if (onComplete_) onComplete_();
    // The kill follows onComplete_, so a Restart from that callback does not keep an auto-killed
    // tween alive.
    if (!parent_ && autoKill_ && !killed_) Kill(false);
}

void Tween::FinishBackwards() {
    if (!parent_) playing_ = false;
    if (onRewind_) onRewind_();
}

void Tween::Advance(double dt) {
    if (killed_ || !playing_ || dt < 0) return;
    if (!TargetAlive()) {
        // The target is gone: stop without touching it or calling back into its owner.
        killed_ = true;
        playing_ = false;
        return;
    }
    if (!backwards_ && delayElapsed_ < delay_) {
        // Time left after the delay goes into the movement: with 0.1 s of delay remaining, a step
        // of 0.25 moves the tween by 0.15.
        const double take = dt < delay_ - delayElapsed_ ? dt : delay_ - delayElapsed_;
        delayElapsed_ += take;
        dt -= take;
        if (delayElapsed_ < delay_) return;
    }
    // A step used up exactly by the delay still starts the tween, although dt is then 0.
    if (!started_ || dt > 0 || duration_ <= 0) MoveTo(backwards_ ? position_ - dt : position_ + dt);
}

void Tween::Play() {
    if (killed_) return;
    backwards_ = false;
    playing_ = !completed_;
}

void Tween::PlayBackwards() {
    if (killed_) return;
    backwards_ = true;
    playing_ = position_ > 0;
}

void Tween::Pause() { playing_ = false; }

void Tween::Restart() {
    if (killed_) return;
    delayElapsed_ = 0;
    completed_ = false;
    backwards_ = false;
    playing_ = true;
    // The start value is not captured again, so the tween replays from where it first began.
    // Before the first start there is nothing to put back.
    if (started_) {
        position_ = 0;
        ApplyPosition(0);
    }
}

void Tween::Goto(double position) {
    if (killed_) return;
    const bool wasPlaying = playing_;
    MoveTo(position);
    // A paused tween stays paused after the jump, and one that reached its end does not resume.
    if (!killed_) playing_ = wasPlaying && !completed_;
}

void Tween::Complete() {
    if (killed_ || parent_) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    delayElapsed_ = delay_;
    backwards_ = false;
    double end = FullDuration();
    // An endless tween finishes its current pass: at 2.5 with passes of 1 it goes to 3.
    if (std::isinf(end)) end = (LoopIndexAt(position_) + 1) * duration_;
    MoveTo(end);
    // MoveTo does not complete an endless tween, so its callback is raised here; for a finite one
    // FinishForwards has normally set completed_ already.
    if (!completed_ && onComplete_) onComplete_();
    completed_ = true;
    playing_ = false;
    if (autoKill_ && !killed_) Kill(false);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) {
        const bool keep = autoKill_;
        // Auto-kill is held off so that Complete leaves the kill to the lines below. If killed_ is
        // set afterwards, a callback or a lost target has already ended the tween.
        autoKill_ = false;
        Complete();
        autoKill_ = keep;
        if (killed_) return;
    }
    // Set before onKill_, so a Kill from inside the callback returns at once.
    killed_ = true;
    playing_ = false;
    if (onKill_) onKill_();
}

// A delay of 0.5 and three passes of 2 seconds take 6.5 in the sequence.
double Tween::SpanInSequence() const {
    const double passes = loops_ == kInfiniteLoops ? duration_ : FullDuration();
    return delay_ + passes;
}

void Tween::PlaceInSequence(double local) {
    if (killed_) return;
    const double t = local - delay_;
    if (t < 0) {
        // Before its start: untouched until it first starts, back at its start state after.
        if (started_ && position_ > 0) MoveTo(0);
        return;
    }
    if (!started_ || t != position_) MoveTo(t);
}

}  // namespace tween
