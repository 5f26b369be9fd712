/*
 * Computes UI rectangles from anchors, pivot, sizeDelta and the Transform's local position.
 * Nothing is cached: each query climbs the parents until it meets a screen-sized canvas or runs
 * out of parent rectangles, then works back down, so the result follows any change above it.
 * Setters that shift the anchor reference must read anchoredPosition first and write it back last.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// Each axis has its own factor, and a pivot outside 0..1 extrapolates.
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

Rect ScreenArea() { return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }

}  // namespace

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (!object) return nullptr;
    if (auto existing = object->GetComponent<RectTransform>()) return existing.get();
    return object->AddComponent<RectTransform>().get();
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* parent = t ? t->parent() : nullptr;
    if (!parent || !parent->gameObject()) return nullptr;
    return parent->gameObject()->GetComponent<RectTransform>().get();
}

bool RectTransform::IsScreenSizedCanvas() const {
    GameObject* go = gameObject();
    if (!go) return false;
    auto canvas = go->GetComponent<Canvas>();
    // Nested and world-space canvases are laid out like ordinary elements.
    return canvas && canvas->isRootCanvas() && canvas->renderMode() != RenderMode::WorldSpace;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    if (RectTransform* parent = parentRect()) return parent->OwnFrame();
    Rect screen = ScreenArea();
    // Without a parent rectangle the pivot is mid-screen: (960, 540) on a 1920x1080 screen.
    return {screen, Vector2(screen.width * 0.5f, screen.height * 0.5f)};
}

Vector2 RectTransform::Size(const Frame& parent) const {
    Vector2 parentSize(parent.screen.width, parent.screen.height);
    // sizeDelta adds to the anchored span: anchors 0 and 1 in a parent 800 wide with a sizeDelta
    // of -20 give 780, while equal anchors give sizeDelta itself.
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::AnchorReference(const Frame& parent) const {
    Vector2 parentMin(parent.screen.x, parent.screen.y);
    Vector2 parentSize(parent.screen.width, parent.screen.height);
    // For a parent 200 wide starting at 100 with its pivot at 200, both anchors at 0 give 100 + 0
    // - 200 = -100.
    return parentMin + Mul(parentSize, Lerp(anchorMin_, anchorMax_, pivot_)) - parent.pivotPoint;
}

RectTransform::Frame RectTransform::OwnFrame() const {
    // Ends the climb; the canvas's own position, anchors and sizeDelta play no part.
    if (IsScreenSizedCanvas()) {
        Rect screen = ScreenArea();
        return {screen, Vector2(screen.width * pivot_.x, screen.height * pivot_.y)};
    }
    Frame parent = ParentFrame();
    Vector2 size = Size(parent);
    Vector2 local = transform() ? transform()->localPosition().xy() : Vector2();
    Vector2 pivotPoint = parent.pivotPoint + local;
    // With the parent's pivot at 960, a local x of 40, width 100 and pivot 0.5, the pivot lies at
    // 1000 and the left edge at 950.
    return {Rect(pivotPoint.x - size.x * pivot_.x, pivotPoint.y - size.y * pivot_.y, size.x, size.y), pivotPoint};
}

Rect RectTransform::screenRect() const { return OwnFrame().screen; }

Rect RectTransform::rect() const {
    Rect own = OwnFrame().screen;
    return Rect(-own.width * pivot_.x, -own.height * pivot_.y, own.width, own.height);
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 local = transform() ? transform()->localPosition().xy() : Vector2();
    return local - AnchorReference(ParentFrame());
}

void RectTransform::set_anchoredPosition(Vector2 v) {
    Transform* t = transform();
    if (!t) return;
    Vector2 local = v + AnchorReference(ParentFrame());
    t->set_localPosition(Vector3(local.x, local.y, t->localPosition().z));
}

void RectTransform::set_anchorMin(Vector2 v) {
    // Read before the anchor changes, since the same local position would give another value
    // afterwards. Writing it back moves the Transform.
    Vector2 kept = anchoredPosition();
    anchorMin_ = v;
    set_anchoredPosition(kept);
}

void RectTransform::set_anchorMax(Vector2 v) {
    Vector2 kept = anchoredPosition();
    anchorMax_ = v;
    set_anchoredPosition(kept);
}

void RectTransform::set_pivot(Vector2 v) {
    Vector2 kept = anchoredPosition();
    pivot_ = v;
    set_anchoredPosition(kept);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_); }

void RectTransform::set_offsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right in place. With sizeDelta 100, pivot
    // 0.5 and position 0, changing -50 to -30 gives an offset of 20, sizeDelta 80 and position 10,
    // so the upper corner stays at 50.
    Vector2 offset = v - offsetMin();
    Vector2 position = anchoredPosition();
    sizeDelta_ -= offset;
    set_anchoredPosition(position + Mul(offset, Vector2::one() - pivot_));
}

void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 position = anchoredPosition();
    sizeDelta_ += offset;
    set_anchoredPosition(position + Mul(offset, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    // Stretched anchors already supply part of the size: 300 in a parent 800 wide with anchors 0
    // and 1 needs a sizeDelta of -500.
    Frame parent = ParentFrame();
    if (vertical)
        sizeDelta_.y = size - parent.screen.height * (anchorMax_.y - anchorMin_.y);
    else
        sizeDelta_.x = size - parent.screen.width * (anchorMax_.x - anchorMin_.x);
}

}  // namespace engine
