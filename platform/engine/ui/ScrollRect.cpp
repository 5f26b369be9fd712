/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchoredPosition. Drags
 * and the wheel go through SetContentPosition, which holds locked axes still and, when asked, adds
 * the correction from ClampOffset; normalized positions are written directly. LateUpdate then
 * pulls content back inside when no drag is running and fires onValueChanged if either rectangle
 * differs from the remembered one. ContentBounds supplies the measurements for both clamping and
 * normalizing, so the two agree on where the edges are.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

// Takes the current layout as the baseline, so enabling alone is not reported as a scroll.
void ScrollRect::OnEnable() { RememberBounds(); }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2();
}

RectTransform* ScrollRect::ContentRect() const {
    auto c = content.lock();
    return IsAlive(c) ? c.get() : nullptr;
}

RectTransform* ScrollRect::ViewRect() const {
    if (auto v = viewport.lock(); IsAlive(v)) return v.get();
    // With no live viewport, the scroll rect's own rectangle serves as one.
    return gameObject() ? gameObject()->GetComponent<RectTransform>().get() : nullptr;
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = ContentRect();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    Rect bounds = c->screenRect();
    Rect view = v->screenRect();
    Vector2 pivot = c->pivot();
    // Content smaller than the viewport is treated as if it filled it, with the spare room split
    // by the pivot. For a viewport 300 wide and content 100 wide at x 0 with pivot 0.5, the excess
    // of 200 gives bounds from -100 to 200. The clamp relies on bounds never being smaller than
    // the viewport.
    float excessX = view.width - bounds.width;
    if (excessX > 0) {
        bounds.x -= excessX * pivot.x;
        bounds.width = view.width;
    }
    float excessY = view.height - bounds.height;
    if (excessY > 0) {
        bounds.y -= excessY * pivot.y;
        bounds.height = view.height;
    }
    return bounds;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    RectTransform* v = ViewRect();
    if (!ContentRect() || !v) return 0;
    Rect bounds = ContentBounds();
    Rect view = v->screenRect();
    float hidden = Size(bounds, axis) - Size(view, axis);
    // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
    if (hidden <= 0) return Min(view, axis) > Min(bounds, axis) ? 1.0f : 0.0f;
    // 0 shows the left or bottom end and 1 the right or top. With the viewport at 0..300 and
    // bounds at -50..450, 200 is hidden and the result is 50 / 200 = 0.25.
    return (Min(view, axis) - Min(bounds, axis)) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }

float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }

void ScrollRect::set_normalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SetNormalized(int axis, float v) {
    RectTransform* c = ContentRect();
    RectTransform* view = ViewRect();
    if (!c || !view) return;
    Rect bounds = ContentBounds();
    Rect viewRect = view->screenRect();
    float hidden = Size(bounds, axis) - Size(viewRect, axis);
    if (hidden <= 0) return;
    // Inverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's edge 50 before the
    // viewport's. v is not clamped, so a value outside 0..1 pushes the content past the edge until
    // LateUpdate corrects it, which it does not do in Unrestricted mode.
    float desiredMin = Min(viewRect, axis) - v * hidden;
    float offset = desiredMin - Min(bounds, axis);
    if (std::fabs(offset) <= 0.01f) return;
    Vector2 position = c->anchoredPosition();
    Put(position, axis, Get(position, axis) + offset);
    c->set_anchoredPosition(position);
}

// How far the content must move so that, shifted by delta, it covers the viewport.
Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    Vector2 offset;
    RectTransform* v = ViewRect();
    if (!ContentRect() || !v) return offset;
    Rect bounds = ContentBounds();
    Rect view = v->screenRect();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float min = Min(bounds, axis) + Get(delta, axis);
        float max = min + Size(bounds, axis);
        float minOffset = Min(view, axis) - min;
        float maxOffset = Min(view, axis) + Size(view, axis) - max;
        // A positive gap at the low edge or at the high edge needs closing, never both, as the
        // bounds are at least viewport-sized. With a viewport of 0..300, bounds of -50..450 and a
        // delta of 80, min is 30 and the correction -30. The small tolerances keep rounding from
        // nudging settled content.
        if (minOffset < -0.001f)
            Put(offset, axis, minOffset);
        else if (maxOffset > 0.001f)
            Put(offset, axis, maxOffset);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position, bool clamp) {
    RectTransform* c = ContentRect();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // The content has not moved yet, so the clamp is given the intended shift, after locked axes
    // have been reset.
    if (clamp) position += ClampOffset(position - current);
    if (position != current) c->set_anchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != InputButton::Left || !isActiveAndEnabled() || !ContentRect()) return;
    pointerStart_ = data.position;
    contentStart_ = ContentRect()->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != InputButton::Left || !isActiveAndEnabled()) return;
    // Measured from where the drag began instead of summed per event, so clamped content follows
    // the pointer again once it returns. Other modes may leave the edge until release.
    SetContentPosition(contentStart_ + (data.position - pointerStart_), movementType == MovementType::Clamped);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    dragging_ = false;
    if (movementType != MovementType::Unrestricted && ContentRect())
        SetContentPosition(ContentRect()->anchoredPosition(), true);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !ContentRect()) return;
    Vector2 delta = data.scrollDelta;
    delta.y = -delta.y;  // wheel up shows what lies above
    if (vertical && !horizontal) {
        // A one-axis view takes the stronger wheel direction, so sideways wheel movement can
        // scroll a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    SetContentPosition(ContentRect()->anchoredPosition() + delta * scrollSensitivity,
                       movementType != MovementType::Unrestricted);
}

void ScrollRect::RememberBounds() {
    RectTransform* c = ContentRect();
    RectTransform* v = ViewRect();
    prevContent_ = c ? c->screenRect() : Rect();
    prevView_ = v ? v->screenRect() : Rect();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = ContentRect();
    if (!c) return;
    // Runs before the comparison, so listeners get the corrected position. During a drag it is
    // skipped, or content could not be held past its edge.
    if (!dragging_ && movementType != MovementType::Unrestricted) SetContentPosition(c->anchoredPosition(), true);
    Rect content = c->screenRect();
    RectTransform* v = ViewRect();
    Rect view = v ? v->screenRect() : Rect();
    // Compares screen rectangles, so moving the whole panel also counts as a change, even if the
    // normalized position stays the same.
    if (content == prevContent_ && view == prevView_) return;
    // Stored before the event, so content moved by a listener is noticed in the next LateUpdate.
    prevContent_ = content;
    prevView_ = view;
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
