#pragma once
// Shakes a 2D value around where it was at the start: `vibrato` swings per pass, each to a
// point `strength` away in a direction turned about half a turn from the last (plus a random
// part of up to `randomness` degrees), shrinking to nothing when fading out, and always
// ending back on the start value. The random part comes from a fixed seed, so a shake replays
// the same. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/tween/Tween.h"

namespace tween {

class ShakeTween : public Tween {
public:
    using Getter = std::function<engine::Vector2()>;
    using Setter = std::function<void(const engine::Vector2&)>;

    static std::shared_ptr<ShakeTween> Create(Getter getter, Setter setter, double duration, float strength,
                                              int vibrato, float randomness, bool fadeOut, unsigned seed = 1);
    // The offsets of the swing points, first to last (the last is zero).
    const std::vector<engine::Vector2>& points() const { return points_; }
    engine::Vector2 origin() const { return origin_; }

protected:
    ShakeTween(Getter getter, Setter setter, double duration);
    void Capture() override;
    void Apply(float eased, float fraction, int loop) override;

private:
    void BuildPoints(float strength, int vibrato, float randomness, bool fadeOut, unsigned seed);

    Getter getter_;
    Setter setter_;
    engine::Vector2 origin_;
    std::vector<engine::Vector2> points_;
};

}  // namespace tween
