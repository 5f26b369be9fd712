#pragma once
// A scroll view on one axis that hands drags across its axis to the enclosing view, so a
// horizontal list can sit inside a vertical one and the reverse. Main thread only.

#include <memory>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ScrollRect.h"

namespace engine {
class EventTrigger;
class GameObject;
}  // namespace engine

class MyScrollRect : public engine::ScrollRect {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };
    enum class ScrollGroupType { ScrollRect_ScrollView = 0, ScrollRect_ScrollRect = 1 };
    static const char* DirectionName(Direction d) { return d == Direction::Horizontal ? "Horizontal" : "Vertical"; }

    std::shared_ptr<engine::GameObject> upperScrollView;
    std::shared_ptr<engine::GameObject> upperScrollRect;
    ScrollGroupType scrollGroupType = ScrollGroupType::ScrollRect_ScrollView;
    std::shared_ptr<engine::ScrollRect> upperScroll;
    std::shared_ptr<engine::EventTrigger> etl;
    Direction dir = Direction::Horizontal;
    Direction dragDir = Direction::Horizontal;

    // The axis of a drag: horizontal only when |dx| > |dy| (ties are vertical).
    static Direction DragAxis(engine::Vector2 delta);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnScroll(engine::PointerEventData& data) override;
    // The set-up done when the view is created (also callable after configuring in code).
    void SetUp();

    const char* TypeName() const override { return "MyScrollRect"; }

    static void Describe(auto& d) {
        using M = MyScrollRect;
        d.Class("MyScrollRect", "A one-axis scroll view that hands drags across its axis to the enclosing view",
                engine::BaseClass<engine::ScrollRect>);
        d.Enumeration("Direction", "a scroll axis",
                      engine::Values<Direction>{{"Horizontal", Direction::Horizontal}, {"Vertical", Direction::Vertical}});
        d.Enumeration("ScrollGroupType", "which kind of enclosing view receives cross-axis drags",
                      engine::Values<ScrollGroupType>{{"ScrollRect_ScrollView", ScrollGroupType::ScrollRect_ScrollView},
                                                      {"ScrollRect_ScrollRect", ScrollGroupType::ScrollRect_ScrollRect}});
        d.Configured("upperScrollView", "the enclosing view's rectangle (ScrollRect_ScrollView)", &M::upperScrollView);
        d.Configured("upperScrollRect", "a rectangle inside the enclosing scroll view (ScrollRect_ScrollRect)",
                     &M::upperScrollRect);
        d.Configured("scrollGroupType", "which kind of enclosing view receives cross-axis drags", &M::scrollGroupType);
        d.ReadOnly("dir", "this view's own axis, fixed at set-up", &M::dir);
        d.ReadOnly("dragDir", "axis of the current drag", &M::dragDir);
        d.Method("SetUp", "finds the enclosing scroll view and fixes the axis (run when created)", &M::SetUp);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    // The enclosing receiver when this drag goes across the view's axis.
    bool PassesToParent() const;
};
