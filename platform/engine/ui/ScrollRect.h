#pragma once
// A scroll view: dragging or the scroll wheel moves `content` inside `viewport` (this object's
// rectangle when unset) along the enabled axes. normalizedPosition is 0..1 per axis (0 = the
// content's left/bottom edge at the viewport's). Clamped and Elastic keep the content
// covering the viewport: Clamped while dragging, Elastic once the drag ends (at once, without
// the spring animation or inertia, which a headless engine has no use for). onValueChanged
// fires in LateUpdate with the normalized position when the content or the view moved.
// The drag handlers are virtual for views that pass cross-axis drags to a parent.
// Main thread only.

#include <memory>

#include "platform/engine/Rect.h"
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Event<Vector2> onValueChanged;
    std::weak_ptr<RectTransform> content;
    std::weak_ptr<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void set_normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    // Moves the content; nothing when it is not larger than the viewport on that axis.
    void set_horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void set_verticalNormalizedPosition(float v) { SetNormalized(1, v); }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2(); }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    const char* TypeName() const override { return "ScrollRect"; }

    static void Describe(auto& d) {
        d.Class("engine.ScrollRect", "A scroll view moving its content inside its viewport", BaseClass<Behaviour>);
        d.Enumeration("MovementType", "how far the content may move past the viewport's edges",
                      Values<MovementType>{{"Unrestricted", MovementType::Unrestricted},
                                           {"Elastic", MovementType::Elastic},
                                           {"Clamped", MovementType::Clamped}});
        d.Event("onValueChanged", "fires with the normalized position when the content or view moved",
                &ScrollRect::onValueChanged);
        d.Configured(
            "content", "the rectangle that scrolls",
            [](const ScrollRect& s) { return s.content.lock(); },
            [](ScrollRect& s, std::shared_ptr<RectTransform> r) { s.content = r; });
        d.Configured(
            "viewport", "the rectangle the content shows through; null uses this object's",
            [](const ScrollRect& s) { return s.viewport.lock(); },
            [](ScrollRect& s, std::shared_ptr<RectTransform> r) { s.viewport = r; });
        d.Configured("horizontal", "the content scrolls sideways", &ScrollRect::horizontal);
        d.Configured("vertical", "the content scrolls up and down", &ScrollRect::vertical);
        d.Configured("movementType", "how far the content may move past the viewport's edges",
                     &ScrollRect::movementType);
        d.Configured("elasticity", "spring time of an Elastic view, in seconds", &ScrollRect::elasticity);
        d.Configured("inertia", "the content keeps moving after a drag", &ScrollRect::inertia);
        d.Configured("decelerationRate", "share of the speed kept per second while gliding",
                     &ScrollRect::decelerationRate);
        d.Configured("scrollSensitivity", "content units per scroll-wheel step", &ScrollRect::scrollSensitivity);
        d.Property("normalizedPosition", "the position 0..1 per axis (0 = left and bottom edges)",
                   &ScrollRect::normalizedPosition, &ScrollRect::set_normalizedPosition);
        d.Property("horizontalNormalizedPosition", "the sideways position 0..1", &ScrollRect::horizontalNormalizedPosition,
                   &ScrollRect::set_horizontalNormalizedPosition);
        d.Property("verticalNormalizedPosition", "the up-and-down position 0..1", &ScrollRect::verticalNormalizedPosition,
                   &ScrollRect::set_verticalNormalizedPosition);
        d.ReadOnly("velocity", "the content's speed, units per second", &ScrollRect::velocity);
        d.ReadOnly("isDragging", "a drag is moving the content", &ScrollRect::isDragging);
        d.Method("StopMovement", "stops the content's glide", &ScrollRect::StopMovement);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* ContentRect() const;
    RectTransform* ViewRect() const;
    // The content's rectangle padded to the viewport's size where it is smaller.
    Rect ContentBounds() const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalized(int axis, float v);
    // Moves the content to anchoredPosition `position`, clamped when `clamp`.
    void SetContentPosition(Vector2 position, bool clamp);
    Vector2 ClampOffset(Vector2 delta) const;
    void RememberBounds();

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Rect prevContent_;
    Rect prevView_;
};

}  // namespace engine
