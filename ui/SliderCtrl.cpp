/*
 * Keeps the target apart from what the slider shows: UpdateValue only moves cur, and Update closes
 * part of the gap each frame. The label changes only in SetValue.
 */
#include "ui/SliderCtrl.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace GameLogic {

void SliderCtrl::UpdateValue(int current, int max) {
    if (max == 0) {
        engine::Debug::LogWarning("SliderCtrl.UpdateValue: max is 0; target unchanged");
        return;
    }
    cur = static_cast<float>(current) / static_cast<float>(max);
}

void SliderCtrl::SetValue(float value) {
    cur = value;
    if (slider) slider->set_value(value);
    // Rounds down, so 0.756 reads 75%.
    if (progress) progress->text = std::to_string(static_cast<long long>(std::floor(value * 100))) + "%";
}

void SliderCtrl::Update() {
    if (!slider) return;
    const float v = slider->value();
    if (std::fabs(v - cur) >= 0.005f) {
        float t = static_cast<float>(5 * engine::Time::deltaTime());
        // Capped so that a long frame lands on the target instead of overshooting: 0.3 s would
        // give 1.5.
        t = t > 1 ? 1 : t;
        slider->set_value(v + (cur - v) * t);
    }
}

}  // namespace GameLogic
