#pragma once
// A designer's curve: keyframes (time, value, in and out slopes) joined by cubic Hermite
// segments. Before the first key and after the last the end values hold. An empty curve reads
// 0. Plain value; any thread.

#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends (smooth start and stop).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    // Adds a key, kept in time order; returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    static void Describe(auto& d) {
        d.Class("engine.AnimationCurve", "A designer's curve of keyframes joined by smooth segments");
        d.Factory("an empty curve (reads 0)", [] { return std::make_shared<AnimationCurve>(); });
        d.StaticFunction("Linear", "the straight line from (t0, v0) to (t1, v1)", [](float t0, float v0, float t1, float v1) {
            return std::make_shared<AnimationCurve>(AnimationCurve::Linear(t0, v0, t1, v1));
        });
        d.StaticFunction("EaseInOut", "from (t0, v0) to (t1, v1) with flat ends", [](float t0, float v0, float t1, float v1) {
            return std::make_shared<AnimationCurve>(AnimationCurve::EaseInOut(t0, v0, t1, v1));
        });
        d.Method("Evaluate", "the curve's value at a time", &AnimationCurve::Evaluate);
        d.Method("AddKey", "adds a key (time, value, optional slopes) in time order; returns its index",
                 [](AnimationCurve& c, float time, float value, std::optional<float> in, std::optional<float> out) {
                     return c.AddKey({time, value, in.value_or(0), out.value_or(0)});
                 });
        d.ReadOnly("length", "number of keys", &AnimationCurve::length);
    }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
