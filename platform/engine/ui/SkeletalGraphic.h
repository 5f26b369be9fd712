#pragma once
// A skeletal animation shown on a UI canvas: a maskable graphic (tint, material, pointer hits)
// whose material starts as the skeleton's own default, "SkeletonGraphicDefault", rather than
// the default UI material, so greying a panel leaves it to the skeleton's own grey switch. No
// bones are posed headless. Main thread only.

#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Material;

class SkeletalGraphic : public Graphic {
public:
    static constexpr const char* DEFAULT_MATERIAL = "SkeletonGraphicDefault";

    SkeletalGraphic();
    // The one default material every skeleton graphic starts with.
    static const std::shared_ptr<Material>& defaultMaterial();

    const char* TypeName() const override { return "SkeletalGraphic"; }

    static void Describe(auto& d) {
        d.Class("engine.SkeletalGraphic", "A skeletal animation shown on a UI canvas", BaseClass<Graphic>);
    }
};

}  // namespace engine
