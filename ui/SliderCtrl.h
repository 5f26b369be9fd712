#pragma once
// Drives a progress slider smoothly towards a target value (5 x frame time per frame until
// within 0.005); SetValue jumps there and writes the percentage label. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace GameLogic {

class SliderCtrl : public engine::Behaviour {
public:
    std::shared_ptr<engine::Slider> slider;
    std::shared_ptr<engine::Text> progress;
    float cur = 0;  // the target

    // Target cur / max (a max of 0 leaves the target unchanged).
    void UpdateValue(int current, int max);
    void UpdateValue(float value) { cur = value; }
    void SetValue(float value);

    const char* TypeName() const override { return "SliderCtrl"; }

protected:
    void Update() override;
};

}  // namespace GameLogic
