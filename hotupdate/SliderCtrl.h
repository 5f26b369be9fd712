#pragma once
// A progress bar that eases towards its target: assigning `cur` lets the slider follow it
// (slider = lerp(slider, cur, 5 x frame time) while they differ by 0.005 or more); SetValue jumps
// at once and writes the percentage text. Sits on the slider's object; its label, if any, is the
// first text below it. Main thread only.
//
// The update screen is its first user and sits below the UI components' folder, so it lives
// here, where both can reach it.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace GameLogic {

class SliderCtrl : public engine::Behaviour {
public:
    std::shared_ptr<engine::Slider> slider;
    std::shared_ptr<engine::Text> progress;
    float cur = 0;

    // Target = cur / max (0 when max is 0).
    void UpdateValue(int value, int max);
    void UpdateValue(float value) { cur = value; }
    // Target and slider = value; the text shows floor(value x 100) followed by "%".
    void SetValue(float value);
    // The slider's shown value (0 without a slider).
    float Shown() const;

    const char* TypeName() const override { return "SliderCtrl"; }

    static void Describe(auto& d) {
        using S = SliderCtrl;
        d.Class("GameLogic.SliderCtrl", "A progress bar that eases towards its target value",
                engine::BaseClass<engine::Behaviour>);
        d.Field("cur", "target value from 0 to 1; the bar eases towards it", &S::cur);
        d.Field("slider", "the bar it drives", &S::slider);
        d.Field("progress", "the percentage label, if any", &S::progress);
        d.Method("SetValue", "shows a value at once, with its percentage", [](S& s, float value) { s.SetValue(value); });
        d.Method("UpdateValue", "sets the target: value over max, or a share from 0 to 1",
                 [](S& s, int value, int max) { s.UpdateValue(value, max); }, [](S& s, float value) { s.UpdateValue(value); });
    }

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace GameLogic
