#pragma once
// The rectangle of a UI element, a component beside the object's Transform. The Transform's
// local position is the element's pivot relative to its parent's pivot, so anchoredPosition
// is a view of that local position (moving either moves the other) and scripts that move UI
// objects through the Transform stay consistent with the rectangle. A root canvas spans the
// screen; an element whose parent has no RectTransform is laid out against the screen.
// Screen rectangles ignore rotation and scale (the headless engine only hit-tests with them).
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Changing anchors or pivot keeps anchoredPosition, as the engine does.
    void set_anchorMin(Vector2 v);
    void set_anchorMax(Vector2 v);
    void set_pivot(Vector2 v);
    void set_sizeDelta(Vector2 v) { sizeDelta_ = v; }

    // The pivot relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(bool vertical, float size);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The rectangle in screen pixels (origin bottom-left).
    Rect screenRect() const;
    // The parent's RectTransform, or null when the parent has none (or there is no parent).
    RectTransform* parentRect() const;

    const char* TypeName() const override { return "RectTransform"; }

    // Anchors are written as given, keeping the Transform's local position: content gives an
    // object's position and its anchors independently. The pivot keeps anchoredPosition, so a
    // copy (fields in name order: anchors, anchoredPosition, pivot) lands where the original is.
    // In a prefab, give anchors and pivot before anchoredPosition, which is placed against them.
    static void Describe(auto& d) {
        d.Class("engine.RectTransform", "The rectangle of a UI element", BaseClass<Component>);
        d.Configured(
            "anchorMin", "lower-left anchor, as a share of the parent's rectangle", &RectTransform::anchorMin,
            [](RectTransform& r, Vector2 v) { r.anchorMin_ = v; });
        d.Configured(
            "anchorMax", "upper-right anchor, as a share of the parent's rectangle", &RectTransform::anchorMax,
            [](RectTransform& r, Vector2 v) { r.anchorMax_ = v; });
        d.Configured("pivot", "the point the element is placed and scaled by, 0..1; keeps anchoredPosition",
                     &RectTransform::pivot, &RectTransform::set_pivot);
        d.Configured("sizeDelta", "size beyond the span of the anchors", &RectTransform::sizeDelta,
                     &RectTransform::set_sizeDelta);
        d.Configured("anchoredPosition", "the pivot relative to the anchors' reference point",
                     &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
        d.ReadOnly("rect", "the rectangle in local space, relative to the pivot", &RectTransform::rect);
        d.Method("SetSizeWithCurrentAnchors", "sets the width (false) or height (true) keeping the anchors",
                 &RectTransform::SetSizeWithCurrentAnchors);
    }

    // The object's RectTransform, added when missing; null for a null object.
    static RectTransform* Ensure(GameObject* object);

private:
    // Size and pivot of the rectangle this one is anchored in (the parent's or the screen).
    struct Frame {
        Rect screen;        // the frame rectangle in screen pixels
        Vector2 pivotPoint; // its pivot in screen pixels
    };
    Frame ParentFrame() const;
    Frame OwnFrame() const;
    bool IsScreenSizedCanvas() const;
    Vector2 AnchorReference(const Frame& parent) const;  // relative to the parent's pivot
    Vector2 Size(const Frame& parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
