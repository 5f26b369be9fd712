#pragma once
// Runs the fill amount of its object's image to a value over a time (real time), then sets
// it exactly. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"

namespace engine {
class Coroutine;
class Image;
}  // namespace engine

class ImageHelper : public engine::Behaviour {
public:
    std::shared_ptr<engine::Image> img;

    void FillImage(float startValue, float toValue, float time);
    void ResetFillImage(float value);
    void StopCo();
    const char* TypeName() const override { return "ImageHelper"; }

    static void Describe(auto& d) {
        using H = ImageHelper;
        d.Class("ImageHelper", "Runs its object's image fill to a value over a time", engine::BaseClass<engine::Behaviour>);
        d.Method("FillImage", "runs the fill from startValue to toValue over time seconds", &H::FillImage);
        d.Method("ResetFillImage", "stops a running fill and sets the fill amount", &H::ResetFillImage);
        d.Method("StopCo", "stops a running fill", &H::StopCo);
    }

protected:
    void Awake() override;

private:
    engine::Routine Fill(float start, float to, float time);
    void StopFill();
    std::shared_ptr<engine::Coroutine> fill_;
};
