/*
 * Moves a slider towards a target fraction over several frames. Awake finds the widgets,
 * UpdateValue or a direct write to cur sets the target, and Update closes part of the gap per
 * frame. SetValue bypasses the easing and is the one place here that writes the label.
 */
#include "hotupdate/SliderCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace GameLogic {

namespace {
constexpr float EASE_RATE = 5.0f;
constexpr float SETTLED = 0.005f;
}  // namespace

void SliderCtrl::Awake() {
    if (!gameObject()) return;
    // Widgets assigned beforehand are kept; only empty fields are looked up.
    if (!slider) slider = gameObject()->GetComponent<engine::Slider>();
    if (!progress) progress = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void SliderCtrl::UpdateValue(int value, int max) {
    // A zero maximum has no fraction: keep the target rather than divide by zero.
    if (max == 0) {
        engine::Debug::LogWarning("SliderCtrl.UpdateValue: max is 0; target unchanged");
        return;
    }
    cur = static_cast<float>(value) / static_cast<float>(max);
}

void SliderCtrl::SetValue(float value) {
    cur = value;
    if (slider) slider->set_value(value);
    if (progress) progress->text = std::to_string(static_cast<int>(std::floor(value * 100.0f))) + "%";
}

float SliderCtrl::Shown() const { return slider ? slider->value() : 0.0f; }

void SliderCtrl::Update() {
    if (!slider) return;
    const float shown = slider->value();
    if (std::fabs(shown - cur) < SETTLED) return;
    // At 0.02 s per frame t is 0.1, a tenth of the gap. From 0.2 s upwards it is clamped to 1, so
    // a slow frame lands on the target without overshooting.
    const float t = std::clamp(EASE_RATE * static_cast<float>(engine::Time::deltaTime()), 0.0f, 1.0f);
    slider->set_value(shown + (cur - shown) * t);
}

}  // namespace GameLogic
