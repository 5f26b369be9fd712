/*
 * Decides per drag whether this view or the enclosing one receives the events. Awake settles the
 * view's own axis and Start looks up the event trigger; OnBeginDrag then records the drag's axis,
 * and the later handlers compare the two through PassesToParent. Set the public fields before
 * these steps, or call SetUp again for the axis and upperScroll.
 */
#include "ui/MyScrollRect.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/PointerEventData.h"

MyScrollRect::Direction MyScrollRect::DragAxis(engine::Vector2 delta) {
    return std::fabs(delta.x) > std::fabs(delta.y) ? Direction::Horizontal : Direction::Vertical;
}

void MyScrollRect::Awake() {
    engine::ScrollRect::Awake();
    SetUp();
}

void MyScrollRect::SetUp() {
    if (upperScrollRect && scrollGroupType == ScrollGroupType::ScrollRect_ScrollRect)
        upperScroll = upperScrollRect->GetComponentInParent<engine::ScrollRect>();
    // The view needs a single axis to compare drags with, so horizontal wins when both are set.
    if (horizontal && vertical) {
        vertical = false;
        engine::Debug::LogWarning("不能同时选择Horizontal和Vertical,同时选择时默认仅Horizontal");
    }
    dir = horizontal ? Direction::Horizontal : Direction::Vertical;
}

void MyScrollRect::Start() {
    if (!upperScrollView || scrollGroupType != ScrollGroupType::ScrollRect_ScrollView) return;
    if (engine::Transform* cycle = upperScrollView->transform()->Find("ScrollCycleView"))
        etl = cycle->gameObject()->GetComponentInParent<engine::EventTrigger>();
}

// dragDir is fixed when a drag begins, so a finger that later changes direction does not switch
// the receiver halfway through.
bool MyScrollRect::PassesToParent() const {
    const bool parentThere = scrollGroupType == ScrollGroupType::ScrollRect_ScrollView ? etl != nullptr
                                                                                        : upperScroll != nullptr;
    return parentThere && dragDir != dir;
}

void MyScrollRect::OnBeginDrag(engine::PointerEventData& data) {
    dragDir = DragAxis(data.delta);
    if (!PassesToParent()) return engine::ScrollRect::OnBeginDrag(data);
    // etl is looked up just for the ScrollView grouping; without it, PassesToParent has already
    // ensured that upperScroll is set.
    if (etl) etl->OnBeginDrag(data);
    else upperScroll->OnBeginDrag(data);
}

void MyScrollRect::OnDrag(engine::PointerEventData& data) {
    if (scrollGroupType == ScrollGroupType::ScrollRect_ScrollRect)
        engine::Debug::LogError(std::string(DirectionName(dragDir)) + " " + DirectionName(dir));
    if (!PassesToParent()) return engine::ScrollRect::OnDrag(data);
    if (etl) etl->OnDrag(data);
    else upperScroll->OnDrag(data);
}

void MyScrollRect::OnEndDrag(engine::PointerEventData& data) {
    if (scrollGroupType == ScrollGroupType::ScrollRect_ScrollRect)
        engine::Debug::LogError(std::string(DirectionName(dragDir)) + " " + DirectionName(dir));
    if (!PassesToParent()) return engine::ScrollRect::OnEndDrag(data);
    if (etl) etl->OnEndDrag(data);
    else upperScroll->OnEndDrag(data);
}

// A scroll event does not set dragDir, so it follows the axis of the last drag.
void MyScrollRect::OnScroll(engine::PointerEventData& data) {
    if (!PassesToParent()) return engine::ScrollRect::OnScroll(data);
    if (etl) etl->OnScroll(data);
    else upperScroll->OnScroll(data);
}
