/*
 * Turns presses and drags along the bar into a stored 0..1 value. Both handlers accept only the
 * left button on an active, interactable bar, then hand the pointer position to UpdateDrag, whose
 * fraction goes through Set. Set clamps, snaps and compares before it stores, so listeners hear
 * only real changes.
 */
#include "platform/engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/DragAxis.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::Set(float v, bool sendCallback) {
    float next = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps, 0.6 becomes 2.4, rounds to 2 and is stored as 0.5. The guard also keeps a step
    // count of 1 from dividing by zero.
    if (numberOfSteps_ > 1) next = std::nearbyint(next * (numberOfSteps_ - 1)) / (numberOfSteps_ - 1);
    if (next == value_) return;
    value_ = next;
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Scrollbar::set_size(float s) { size_ = std::clamp(s, 0.0f, 1.0f); }

void Scrollbar::set_numberOfSteps(int steps) {
    numberOfSteps_ = std::max(0, steps);
    // Re-snaps the current value to the new steps, which can fire onValueChanged.
    Set(value_, true);
}

void Scrollbar::UpdateDrag(const PointerEventData& data) {
    RectTransform* rt = gameObject() ? gameObject()->GetComponent<RectTransform>().get() : nullptr;
    if (!rt) return;
    bool vertical = direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
    bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    float n = DragAxis::Fraction(rt->screenRect(), data.position, vertical, size_);
    set_value(reversed ? 1 - n : n);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    if (data.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    Selectable::OnPointerDown(data);
    UpdateDrag(data);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (data.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(data);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
