#pragma once
// A tween of one value (float, 2D or 3D vector, colour) read and written through a getter and
// a setter. The start value is read from the target when the tween starts, unless fixed with
// From; a relative tween ends at start + the given end. Incremental loops continue from where
// the previous pass ended. Main thread only.

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace tween {

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline engine::Vector2 Mix(engine::Vector2 a, engine::Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }
inline engine::Color Mix(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); }

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // A playing tween from the getter's value (read at start) to `to`.
    static std::shared_ptr<ValueTween> Create(Getter getter, Setter setter, T to, double duration) {
        std::shared_ptr<ValueTween> t(new ValueTween(std::move(getter), std::move(setter), to, duration));
        TweenManager::Add(t);
        return t;
    }

    // Fixes the start value; with applyNow the target takes it at once, else when the tween starts.
    ValueTween& From(T from, bool applyNow = true) {
        if (isStarted()) return *this;
        from_ = from;
        hasFrom_ = true;
        if (applyNow && setter_) setter_(from_);
        return *this;
    }
    // The end is read as an offset from the start value.
    ValueTween& SetRelative(bool relative = true) {
        if (!isStarted()) relative_ = relative;
        return *this;
    }
    T startValue() const { return from_; }
    T endValue() const { return to_; }

protected:
    ValueTween(Getter getter, Setter setter, T to, double duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(to), offset_(to) {}

    void Capture() override {
        if (!hasFrom_ && getter_) from_ = getter_();
        if (relative_) {
            if constexpr (std::is_same_v<T, engine::Color>) {
                to_ = {from_.r + offset_.r, from_.g + offset_.g, from_.b + offset_.b, from_.a + offset_.a};
            } else {
                to_ = from_ + offset_;
            }
        }
    }
    void Apply(float eased, float, int loop) override {
        const float passes = loopType() == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        if (setter_) setter_(Mix(from_, to_, eased + passes));
    }

private:
    Getter getter_;
    Setter setter_;
    T from_{};
    T to_{};
    T offset_{};
    bool hasFrom_ = false;
    bool relative_ = false;
};

}  // namespace tween
