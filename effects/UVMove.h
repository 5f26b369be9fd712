#pragma once
// Moves a material's main texture: every frame its offset is (time × XSpeed, time × YSpeed),
// time in seconds since start. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Material.h"

class UVMove : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> Mat;
    float XSpeed = 0;
    float YSpeed = 0;

    const char* TypeName() const override { return "UVMove"; }

    static void Describe(auto& d) {
        d.Class("UVMove", "Moves a material's main texture at a steady speed", engine::BaseClass<engine::Behaviour>);
        d.Configured("Mat", "the material moved", &UVMove::Mat);
        d.Configured("XSpeed", "texture widths per second", &UVMove::XSpeed);
        d.Configured("YSpeed", "texture heights per second", &UVMove::YSpeed);
    }

protected:
    void Update() override;
};
