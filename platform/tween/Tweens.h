#pragma once
// Ready-made tweens of scene objects: positions, rotations, scales, anchored positions,
// graphic colours and alpha, and plain floats. Each returns a playing tween whose target key
// is the animated component, guarded so it stops when the component is destroyed. A null
// target gives null (and logs an error). Main thread only.

#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/ValueTween.h"

namespace engine {
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace tween {

// How a rotation runs to its end angles.
enum class RotateMode {
    Shortest = 0,      // each Euler angle the short way round (at most 180 degrees)
    FullAngles = 1,    // each Euler angle runs to the given value, whole turns included
    AddLocalAxes = 2,  // the angles are added to the start rotation along its own axes
};

class Tweens {
public:
    using FloatTween = ValueTween<float>;
    using Vector2Tween = ValueTween<engine::Vector2>;
    using Vector3Tween = ValueTween<engine::Vector3>;
    using ColorTween = ValueTween<engine::Color>;

    static std::shared_ptr<FloatTween> Float(FloatTween::Getter getter, FloatTween::Setter setter, float to,
                                             double duration);
    static std::shared_ptr<Vector3Tween> Move(engine::Transform* t, engine::Vector3 to, double duration);
    static std::shared_ptr<Vector3Tween> LocalMove(engine::Transform* t, engine::Vector3 to, double duration);
    static std::shared_ptr<Vector3Tween> Scale(engine::Transform* t, engine::Vector3 to, double duration);
    // Euler angles in degrees: world rotation / local rotation.
    static std::shared_ptr<Vector3Tween> Rotate(engine::Transform* t, engine::Vector3 to, double duration,
                                                RotateMode mode = RotateMode::Shortest);
    static std::shared_ptr<Vector3Tween> LocalRotate(engine::Transform* t, engine::Vector3 to, double duration,
                                                     RotateMode mode = RotateMode::Shortest);
    static std::shared_ptr<Vector2Tween> AnchorPos(engine::RectTransform* r, engine::Vector2 to, double duration);
    static std::shared_ptr<ShakeTween> ShakeAnchorPos(engine::RectTransform* r, double duration, float strength,
                                                      int vibrato, float randomness, bool fadeOut);
    static std::shared_ptr<ColorTween> Color(engine::Graphic* g, engine::Color to, double duration);
    static std::shared_ptr<FloatTween> Fade(engine::Graphic* g, float alpha, double duration);
    // A tween that changes nothing and only takes time (a placeholder in a sequence).
    static std::shared_ptr<FloatTween> Interval(double duration);
};

}  // namespace tween
