/*
 * Keeps an image animation switched off until a random delay has passed, using one helper for both
 * directions.
 */
#include "effects/DelayPlayFrame.h"

#include "app/Util.h"
#include "effects/ImageAnimation.h"
#include "platform/engine/ui/Image.h"

void DelayPlayFrame::Start() {
    SetEnabled(false);
    StartCoroutine(EnableAfter(GameLogic::Util::Random(delayA, delayB)));
}

engine::Routine DelayPlayFrame::EnableAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    SetEnabled(true);
}

void DelayPlayFrame::SetEnabled(bool enabled) {
    // Either component may be absent; the other is still switched.
    if (auto image = GetComponent<engine::Image>()) image->set_enabled(enabled);
    if (auto animation = GetComponent<Corvane::ImageAnimation>()) animation->set_enabled(enabled);
}
