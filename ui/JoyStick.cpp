/*
 * Turns drag events into handler calls: OnDrag reads the knob's position, clamps it to the circle
 * and stores the offset, and Raise sends the direction of that offset to a handler list. Move
 * calls come from Update, not from OnDrag, so a knob held still keeps reporting every frame until
 * OnEndDrag clears hasMoving.
 */
#include "ui/JoyStick.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace {
JoyStick* g_last = nullptr;

void AddTo(std::vector<JoyStick::HandlerRef>& list, const JoyStick::HandlerRef& h) {
    if (h && *h) list.push_back(h);
}
// Takes out only the first match, so a handler added twice needs two removals.
void RemoveFrom(std::vector<JoyStick::HandlerRef>& list, const JoyStick::HandlerRef& h) {
    if (!h) return;
    auto it = std::find(list.begin(), list.end(), h);
    if (it != list.end()) list.erase(it);
}
}  // namespace

JoyStick* JoyStick::Inst() { return g_last && !g_last->IsDestroyed() ? g_last : nullptr; }

JoyStick::~JoyStick() {
    // An older stick that dies must not clear the pointer to a newer one.
    if (g_last == this) g_last = nullptr;
}

void JoyStick::Awake() { g_last = this; }

void JoyStick::OnEnable() {
    hasMoving = false;
    radius = viewPivot ? engine::RectTransform::Ensure(viewPivot.get())->sizeDelta().x * 0.5f : 0;
    offset = engine::Vector3::zero();
}

void JoyStick::RigisterJoyStickHandler(const HandlerRef& begin, const HandlerRef& move, const HandlerRef& end) {
    AddTo(beginHandler, begin);
    AddTo(moveHandler, move);
    AddTo(endHandler, end);
}

void JoyStick::UnRigisterJoyStickHandler(const HandlerRef& begin, const HandlerRef& move, const HandlerRef& end) {
    RemoveFrom(beginHandler, begin);
    RemoveFrom(moveHandler, move);
    RemoveFrom(endHandler, end);
}

engine::Vector3 JoyStick::Direction(engine::Vector3 v) {
    const float m = v.magnitude();
    return m > 1e-5f ? v / m : engine::Vector3::zero();
}

void JoyStick::Raise(const std::vector<HandlerRef>& handlers) {
    // A copy: a handler may unregister itself.
    const std::vector<HandlerRef> calls = handlers;
    for (const auto& h : calls) (*h)(this, JoyStickArgs{Direction(offset)});
}

void JoyStick::OnBeginDrag(engine::PointerEventData&) {
    hasMoving = true;
    Raise(beginHandler);
}

void JoyStick::OnDrag(engine::PointerEventData&) {
    if (!pot) return;
    auto* knob = engine::RectTransform::Ensure(pot.get());
    engine::Vector2 p = knob->anchoredPosition();
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    // With radius 100, a knob at (120, 160) is 200 away and goes back to (60, 80).
    if (d > radius && d > 0) {
        p = {p.x / d * radius, p.y / d * radius};
        knob->set_anchoredPosition(p);
    }
    offset = {p.x, p.y, 0};
    // The dead zone changes only the reported offset, not the knob: (0.5, 30) gives (0, 30) and so
    // the direction (0, 1).
    if (offset.x > -1 && offset.x < 1) offset.x = 0;
    if (offset.y > -1 && offset.y < 1) offset.y = 0;
}

void JoyStick::Update() {
    if (hasMoving && !moveHandler.empty()) Raise(moveHandler);
}

void JoyStick::OnEndDrag(engine::PointerEventData&) {
    hasMoving = false;
    // offset is not reset here, so end handlers receive the last direction of the drag.
    Raise(endHandler);
}
