/*
 * Keeps at most one fill coroutine running per object: FillImage and ResetFillImage both stop the
 * earlier one first, since otherwise it would go on overwriting fillAmount.
 */
#include "ui/ImageHelper.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"

void ImageHelper::Awake() { img = gameObject()->GetComponent<engine::Image>(); }

void ImageHelper::StopFill() {
    if (fill_) StopCoroutine(fill_);
    fill_ = nullptr;
}

void ImageHelper::FillImage(float startValue, float toValue, float time) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    StopFill();
    fill_ = StartCoroutine(Fill(startValue, toValue, time));
}

engine::Routine ImageHelper::Fill(float start, float to, float time) {
    // From 0 to 1 in 2 s the rate is 0.5, so a 0.02 s frame adds 0.01. A time of 0 or less avoids
    // the division and jumps to the target at the first frame end.
    const float rate = time > 0 ? (to - start) / time : 0;
    const double began = engine::Time::realtimeSinceStartup();
    while (true) {
        co_await engine::EndOfFrame{};
        if (!img) co_return;
        if (engine::Time::realtimeSinceStartup() - began >= time) {
            img->set_fillAmount(to);
            co_return;
        }
        start += rate * static_cast<float>(engine::Time::deltaTime());
        start = start < 0 ? 0 : (start > 1 ? 1 : start);
        img->set_fillAmount(start);
    }
}

void ImageHelper::ResetFillImage(float value) {
    StopFill();
    if (img) img->set_fillAmount(value);
}

void ImageHelper::StopCo() {
    if (gameObject() && gameObject()->activeInHierarchy()) StopFill();
}
