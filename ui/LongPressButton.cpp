/*
 * Pointer events only set flags and the start time; Update does the timing, so a long press fires
 * on a frame, not at the exact moment.
 */
#include "ui/LongPressButton.h"

#include "platform/engine/Time.h"

void LongPressButton::OnPointerDown(engine::PointerEventData&) {
    isPointerDown = true;
    recordTime = static_cast<float>(engine::Time::time());
}

void LongPressButton::OnPointerUp(engine::PointerEventData&) {
    isPointerDown = false;
    hadInvoke = false;
}

void LongPressButton::OnPointerExit(engine::PointerEventData&) {
    if (!isPointerDown) return;
    isPointerDown = false;
    hadInvoke = false;
}

void LongPressButton::Update() {
    if (hadInvoke || !isPointerDown) return;
    // A press at 5.0 s with interval 0.1 fires on the first frame after 5.1 s.
    if (static_cast<float>(engine::Time::time()) - recordTime > interval) {
        hadInvoke = true;
        onLongPress.Invoke();
    }
}
