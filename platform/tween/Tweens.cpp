/*
 * Builds tweens by wrapping a component's accessors in a getter and a setter lambda. The lambdas
 * hold a raw pointer, so Targeted ties each such tween to a weak guard on the component. Creating
 * a tween already hands it to the manager; key and guard are set straight afterwards. Rotations
 * share RotateTween, which picks start, end and write rule by mode. Float and Interval take no
 * component and so carry neither key nor guard.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace tween {
namespace {

// The component must already be owned by a shared_ptr for shared_from_this to work. The weak
// result does not prolong its life.
template <class P>
std::weak_ptr<engine::Object> GuardOf(P* p) {
    return std::weak_ptr<engine::Object>(p->shared_from_this());
}

// Returns the same pointer type it was given, so callers keep the methods of the concrete tween,
// such as From.
template <class TweenPtr, class P>
TweenPtr Targeted(TweenPtr tween, P* target) {
    tween->SetTarget(target, GuardOf(target));
    return tween;
}

// After a false result the factories return null, so callers that chain settings must check the
// pointer first.
bool Present(const void* p, const char* what) {
    if (p) return true;
    engine::Debug::LogError(std::string("Tweens.") + what + ": no target; no tween made");
    return false;
}

// The end angle on the short way round from `from`.
float ShortestEnd(float from, float to) {
    // fmod keeps the sign and leaves a delta between -360 and 360, so one correction is enough.
    // From 350 to 10 the delta is -340, which becomes 20, and the end is 370. From 10 to 350 it
    // becomes -20, and the end is -10. Exactly 180 either way is left as it is.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return from + delta;
}

std::shared_ptr<Tweens::Vector3Tween> RotateTween(engine::Transform* t, engine::Vector3 to, double duration,
                                                  RotateMode mode, bool local) {
    using V3 = engine::Vector3;
    auto read = [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); };
    // Takes a quaternion so that all modes can share it; each mode decides how its angles become
    // one.
    auto write = [t, local](const engine::Quaternion& q) { local ? t->set_localRotation(q) : t->set_rotation(q); };
    if (mode == RotateMode::AddLocalAxes) {
        // The start rotation is taken at creation, not when the tween starts, so a delayed tween
        // still turns from the rotation the transform has now.
        const engine::Quaternion start = local ? t->localRotation() : t->rotation();
        // The tweened value is the added turn, running from zero to the given angles, and each
        // step is composed with the fixed start. Nothing accumulates from frame to frame, so any
        // position can be applied directly.
        auto tw = Tweens::Vector3Tween::Create([] { return V3::zero(); },
                                               [write, start](const V3& v) { write(start * engine::Quaternion::Euler(v)); },
                                               to, duration);
        // With false, nothing is written to the transform until the tween starts.
        tw->From(V3::zero(), false);
        return tw;
    }
    V3 end = to;
    if (mode == RotateMode::Shortest) {
        // Start and end are fixed at creation so each angle takes the short way round.
        const V3 from = read();
        // Each axis is treated on its own: {350, 0, 90} to {10, 0, 0} gives the end {370, 0, 0}.
        // Ends outside 0 to 360 are intended, since the values are mixed linearly.
        end = {ShortestEnd(from.x, to.x), ShortestEnd(from.y, to.y), ShortestEnd(from.z, to.z)};
        auto tw = Tweens::Vector3Tween::Create(read, [write](const V3& v) { write(engine::Quaternion::Euler(v)); },
                                               end, duration);
        // The start must be the angles the end was worked out from. If 350 were read again later
        // as 10, the run to 370 would be a whole turn instead of 20 degrees.
        tw->From(from, false);
        return tw;
    }
    // Here the start is read when the tween starts and the end is left unreduced, so 0 to 720
    // makes two full turns.
    auto tw = Tweens::Vector3Tween::Create(read, [write](const V3& v) { write(engine::Quaternion::Euler(v)); }, end,
                                           duration);
    return tw;
}

}  // namespace

// With no guard, whatever the getter and setter refer to must outlive the tween, unless the caller
// adds a guard with SetTarget.
std::shared_ptr<Tweens::FloatTween> Tweens::Float(FloatTween::Getter getter, FloatTween::Setter setter, float to,
                                                  double duration) {
    return FloatTween::Create(std::move(getter), std::move(setter), to, duration);
}

// The getter runs when the tween starts, so a delayed move sets out from wherever the transform is
// by then.
std::shared_ptr<Tweens::Vector3Tween> Tweens::Move(engine::Transform* t, engine::Vector3 to, double duration) {
    if (!Present(t, "Move")) return nullptr;
    return Targeted(Vector3Tween::Create([t] { return t->position(); },
                                         [t](const engine::Vector3& v) { t->set_position(v); }, to, duration),
                    t);
}

std::shared_ptr<Tweens::Vector3Tween> Tweens::LocalMove(engine::Transform* t, engine::Vector3 to, double duration) {
    if (!Present(t, "LocalMove")) return nullptr;
    return Targeted(Vector3Tween::Create([t] { return t->localPosition(); },
                                         [t](const engine::Vector3& v) { t->set_localPosition(v); }, to, duration),
                    t);
}

std::shared_ptr<Tweens::Vector3Tween> Tweens::Scale(engine::Transform* t, engine::Vector3 to, double duration) {
    if (!Present(t, "Scale")) return nullptr;
    return Targeted(Vector3Tween::Create([t] { return t->localScale(); },
                                         [t](const engine::Vector3& v) { t->set_localScale(v); }, to, duration),
                    t);
}

std::shared_ptr<Tweens::Vector3Tween> Tweens::Rotate(engine::Transform* t, engine::Vector3 to, double duration,
                                                     RotateMode mode) {
    if (!Present(t, "Rotate")) return nullptr;
    return Targeted(RotateTween(t, to, duration, mode, false), t);
}

std::shared_ptr<Tweens::Vector3Tween> Tweens::LocalRotate(engine::Transform* t, engine::Vector3 to, double duration,
                                                          RotateMode mode) {
    if (!Present(t, "LocalRotate")) return nullptr;
    return Targeted(RotateTween(t, to, duration, mode, true), t);
}

std::shared_ptr<Tweens::Vector2Tween> Tweens::AnchorPos(engine::RectTransform* r, engine::Vector2 to,
                                                        double duration) {
    if (!Present(r, "AnchorPos")) return nullptr;
    return Targeted(Vector2Tween::Create([r] { return r->anchoredPosition(); },
                                         [r](const engine::Vector2& v) { r->set_anchoredPosition(v); }, to, duration),
                    r);
}

// Shares its key with AnchorPos tweens of the same component, so killing or completing by that key
// reaches both.
std::shared_ptr<ShakeTween> Tweens::ShakeAnchorPos(engine::RectTransform* r, double duration, float strength,
                                                   int vibrato, float randomness, bool fadeOut) {
    if (!Present(r, "ShakeAnchorPos")) return nullptr;
    return Targeted(ShakeTween::Create([r] { return r->anchoredPosition(); },
                                       [r](const engine::Vector2& v) { r->set_anchoredPosition(v); }, duration,
                                       strength, vibrato, randomness, fadeOut),
                    r);
}

// Writes all four channels, alpha included. If it runs together with Fade on one graphic, the one
// advanced later in the frame decides the alpha.
std::shared_ptr<Tweens::ColorTween> Tweens::Color(engine::Graphic* g, engine::Color to, double duration) {
    if (!Present(g, "Color")) return nullptr;
    return Targeted(ColorTween::Create([g] { return g->color; }, [g](const engine::Color& c) { g->color = c; }, to,
                                       duration),
                    g);
}

// Touches alpha only, so colour changes made elsewhere during the fade are kept.
std::shared_ptr<Tweens::FloatTween> Tweens::Fade(engine::Graphic* g, float alpha, double duration) {
    if (!Present(g, "Fade")) return nullptr;
    return Targeted(FloatTween::Create([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha,
                                       duration),
                    g);
}

// Having no key, it is not reached by kill or complete calls for a target; give it an id or a
// target if it must be.
std::shared_ptr<Tweens::FloatTween> Tweens::Interval(double duration) {
    return FloatTween::Create([] { return 0.0f; }, [](const float&) {}, 0, duration);
}

}  // namespace tween
