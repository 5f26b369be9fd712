/*
 * Builds a time line of child tweens and callbacks, then drives it from one position. The adding
 * methods check that the sequence may change, take the child over from the manager, record its
 * start time and lengthen the duration. Once playing, the Tween base class calls Apply, which
 * turns eased progress into a local time, and Place passes that time on to the entries. Place
 * relies on the previous local time to decide direction and which callbacks are due.
 */
#include "platform/tween/Sequence.h"

#include "platform/engine/Debug.h"
#include "platform/tween/TweenManager.h"

namespace tween {

std::shared_ptr<Sequence> Sequence::Create() {
    std::shared_ptr<Sequence> sequence(new Sequence());
    TweenManager::Add(sequence);
    return sequence;
}

bool Sequence::CanChange(const char* what) const {
    if (!isStarted() && isActive()) return true;
    engine::Debug::LogError(std::string("Sequence.") + what + ": the sequence has started or was killed; ignored");
    return false;
}

// Detaching leaves this sequence as the one that moves the tween. Callers test CanChange first, so
// a refused change does not take the tween away from the manager.
bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this || tween->parent_ != nullptr || tween->isStarted() || !tween->isActive()) {
        engine::Debug::LogError("Sequence: a null, started, killed or already sequenced tween cannot be added; ignored");
        return false;
    }
    tween->parent_ = this;
    TweenManager::Detach(tween.get());
    return true;
}

void Sequence::Extend(double end) {
    if (end > duration()) set_duration(end);
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!CanChange("Append") || !Adopt(tween)) return *this;
    groupStart_ = duration();
    entries_.push_back({groupStart_, tween, nullptr});
    // The span is read once, here, so the child's delay and loops should be set before it is
    // added. At duration 2, a child with delay 0.5 and length 1 starts at 2 and extends the
    // sequence to 3.5.
    Extend(groupStart_ + tween->SpanInSequence());
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!CanChange("Join") || !Adopt(tween)) return *this;
    entries_.push_back({groupStart_, tween, nullptr});
    Extend(groupStart_ + tween->SpanInSequence());
    return *this;
}

Sequence& Sequence::Insert(double at, const std::shared_ptr<Tween>& tween) {
    if (!CanChange("Insert") || !Adopt(tween)) return *this;
    at = at < 0 ? 0 : at;
    entries_.push_back({at, tween, nullptr});
    Extend(at + tween->SpanInSequence());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (!CanChange("AppendInterval") || seconds <= 0) return *this;
    // The interval becomes the latest group: after AppendInterval(1) at duration 2, Join places at
    // 2 and Append at 3.
    groupStart_ = duration();
    set_duration(duration() + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (!CanChange("PrependInterval") || seconds <= 0) return *this;
    for (auto& e : entries_) e.start += seconds;
    // Shifted along with the entries so that a later Join still lines up with its group.
    groupStart_ += seconds;
    set_duration(duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) { return InsertCallback(duration(), std::move(fn)); }

Sequence& Sequence::InsertCallback(double at, Callback fn) {
    if (!CanChange("InsertCallback") || !fn) return *this;
    at = at < 0 ? 0 : at;
    entries_.push_back({at, nullptr, std::move(fn)});
    Extend(at);
    return *this;
}

void Sequence::Place(double local) {
    const bool forwards = local >= lastLocal_;
    auto visit = [&](Entry& e) {
        if (e.tween) {
            // The time is relative to the child's start and is negative before it; PlaceInSequence
            // handles that case.
            e.tween->PlaceInSequence(local - e.start);
        } else if (forwards && lastLocal_ < e.start && e.start <= local) {
            e.callback();
        } else if (forwards && e.start == 0 && lastLocal_ < 0) {
            e.callback();
        }
    };
    // Callbacks may add nothing (the sequence has started), so the entry list is stable.
    if (forwards) {
        for (auto& e : entries_) visit(e);
    } else {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) visit(*it);
    }
    lastLocal_ = local;
}

void Sequence::Apply(float eased, float fraction, int loop) {
    (void)fraction;
    // Easing bends the time of the whole sequence, and curves that overshoot are held at its ends
    // by the clamp below.
    double local = eased * duration();
    local = local < 0 ? 0 : (local > duration() ? duration() : local);
    const bool yoyo = loopType() == LoopType::Yoyo;
    // A yoyo pass begins where the last one ended, so it needs no jump.
    if (lastLoop_ >= 0 && loop != lastLoop_ && !yoyo) {
        // A new pass of a restarting sequence: finish the old pass, go back to the start
        // state, and let the callbacks fire again.
        if (loop > lastLoop_) {
            Place(duration());
            Place(0);
            // Place(0) moved backwards and fired nothing; -1 puts the last time before 0, so
            // callbacks at 0 are due again.
            lastLocal_ = -1;
        } else {
            Place(0);
            // A last time beyond the end makes the next placement count as backwards, which visits
            // entries in reverse and fires no callbacks.
            lastLocal_ = duration() + 1;
            Place(duration());
        }
    }
    lastLoop_ = loop;
    Place(local);
}

}  // namespace tween
