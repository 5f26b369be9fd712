#pragma once
// A tween made of other tweens and callbacks placed on one time line: appended one after the
// other, joined to the group that was appended last, or inserted at a time; intervals leave
// gaps. The sequence owns its children (the manager no longer advances them), places each at
// its local time whenever the sequence moves, and plays, loops, reverses and completes as one
// tween. Children are placed in order when moving forwards and in reverse order backwards, so
// the later of two tweens on one property wins going forwards and the earlier going back.
// Main thread only.

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace tween {

class Sequence : public Tween {
public:
    // A new empty sequence, playing (advanced by the manager from the next frame on).
    static std::shared_ptr<Sequence> Create();

    // Each returns the sequence. A null tween, a tween already in a sequence, the sequence
    // itself, or any change after the sequence has started is refused with an error log.
    Sequence& Append(const std::shared_ptr<Tween>& tween);
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    Sequence& Insert(double at, const std::shared_ptr<Tween>& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(double at, Callback fn);

    size_t ChildCount() const { return entries_.size(); }

protected:
    Sequence() : Tween(0) {}
    void Apply(float eased, float fraction, int loop) override;

private:
    struct Entry {
        double start = 0;
        std::shared_ptr<Tween> tween;  // null for a callback
        Callback callback;
    };
    bool CanChange(const char* what) const;
    bool Adopt(const std::shared_ptr<Tween>& tween);
    void Place(double local);
    void Extend(double end);

    std::vector<Entry> entries_;
    double groupStart_ = 0;  // where the last appended group began (Join's place)
    double lastLocal_ = -1;  // local time of the previous placement; -1 before the first
    int lastLoop_ = -1;
};

}  // namespace tween
