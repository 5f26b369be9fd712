/*
 * Shakes a 2D value by moving it through a list of offsets prepared when the tween is created.
 * Capture records the value at the start, and Apply adds the interpolated offset to that origin,
 * so errors do not build up from frame to frame.
 */
#include "platform/tween/ShakeTween.h"

#include <cmath>
#include <random>

#include "platform/tween/TweenManager.h"

namespace tween {

std::shared_ptr<ShakeTween> ShakeTween::Create(Getter getter, Setter setter, double duration, float strength,
                                               int vibrato, float randomness, bool fadeOut, unsigned seed) {
    std::shared_ptr<ShakeTween> t(new ShakeTween(std::move(getter), std::move(setter), duration));
    t->BuildPoints(strength, vibrato, randomness, fadeOut, seed);
    TweenManager::Add(t);
    return t;
}

ShakeTween::ShakeTween(Getter getter, Setter setter, double duration)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)) {}

void ShakeTween::BuildPoints(float strength, int vibrato, float randomness, bool fadeOut, unsigned seed) {
    constexpr float kDegToRad = 0.017453292f;
    const int swings = vibrato < 1 ? 1 : vibrato;
    std::mt19937 random(seed);
    // The distribution requires its lower bound not to exceed the upper, so randomness must be
    // zero or more.
    std::uniform_real_distribution<float> spread(-randomness, randomness);
    std::uniform_real_distribution<float> firstAngle(0, 360);
    float angle = firstAngle(random);
    points_.clear();
    for (int i = 0; i < swings; ++i) {
        // With strength 10 and 4 swings, fading out gives reaches of 10, 7.5, 5 and 2.5.
        const float reach = fadeOut ? strength * static_cast<float>(swings - i) / static_cast<float>(swings) : strength;
        points_.push_back({reach * std::cos(angle * kDegToRad), reach * std::sin(angle * kDegToRad)});
        angle += 180 + spread(random);
    }
    // The closing zero brings the value back to the origin and keeps the list from being empty.
    points_.push_back({0, 0});
}

void ShakeTween::Capture() {
    if (getter_) origin_ = getter_();
}

void ShakeTween::Apply(float eased, float, int) {
    // The pass goes from the origin through each swing point and back to the origin.
    const float segments = static_cast<float>(points_.size());
    float at = eased * segments;
    // Overshooting curves would otherwise give an index outside the list.
    at = at < 0 ? 0 : (at > segments ? segments : at);
    size_t index = static_cast<size_t>(at);
    // At the very end the index steps back by one, which makes within 1 and lands exactly on the
    // last point. With 5 points, eased 0.5 gives 2.5: halfway from points_[1] to points_[2].
    if (index >= points_.size()) index = points_.size() - 1;
    const float within = at - static_cast<float>(index);
    const engine::Vector2 from = index == 0 ? engine::Vector2{0, 0} : points_[index - 1];
    const engine::Vector2 to = points_[index];
    const engine::Vector2 offset{from.x + (to.x - from.x) * within, from.y + (to.y - from.y) * within};
    if (setter_) setter_({origin_.x + offset.x, origin_.y + offset.y});
}

}  // namespace tween
