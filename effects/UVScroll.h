#pragma once
// Scrolls a light texture sideways: every frame the material of the renderer on its object
// gets the "_LightTex" offset (remainder of speedX × time over 1, 0). Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Material.h"

class UVScroll : public engine::Behaviour {
public:
    float speedX = 0.4f;
    float offsetX = 0;

    const char* TypeName() const override { return "UVScroll"; }

    static void Describe(auto& d) {
        d.Class("UVScroll", "Scrolls its renderer's light texture sideways", engine::BaseClass<engine::Behaviour>);
        d.Configured("speedX", "texture widths per second", &UVScroll::speedX);
        d.ReadOnly("offsetX", "the offset shown now, 0 to 1", &UVScroll::offsetX);
    }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};
