/*
 * Keeps a value inside a range and moves it with the pointer. A press or drag becomes a 0..1
 * fraction in UpdateDrag, is mapped onto the range, and ends in Set, as do code changes and
 * changes to the range. Set stores and notifies only when the clamped value differs.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/DragAxis.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // std::clamp needs ordered bounds, and minValue may be above maxValue.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    float clamped = std::clamp(v, lo, hi);
    // Halves go to the even neighbour, as the engine rounds.
    return wholeNumbers_ ? std::nearbyint(clamped) : clamped;
}

void Slider::Set(float v, bool sendCallback) {
    float next = ClampValue(v);
    if (next == value_) return;
    value_ = next;
    if (sendCallback) onValueChanged.Invoke(value_);
}

// Order matters when both ends move. From 0..1 at value 0, setting the minimum to 5 gives a range
// of 1..5 and fires with 1; setting the maximum to 10 then fires with 5.
void Slider::set_minValue(float v) {
    if (minValue_ == v) return;
    minValue_ = v;
    Set(value_, true);
}

void Slider::set_maxValue(float v) {
    if (maxValue_ == v) return;
    maxValue_ = v;
    Set(value_, true);
}

void Slider::set_wholeNumbers(bool v) {
    if (wholeNumbers_ == v) return;
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: 2.5 in 10..0 gives -7.5 / -10 =
    // 0.75.
    if (minValue_ == maxValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float n) { set_value(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* rt = gameObject() ? gameObject()->GetComponent<RectTransform>().get() : nullptr;
    if (!rt) return;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float n = DragAxis::Fraction(rt->screenRect(), data.position, vertical, 0);
    set_normalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (data.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    Selectable::OnPointerDown(data);
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(data);
}

// Sliders follow the pointer from the first pixel.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
