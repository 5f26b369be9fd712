/*
 * Starts a skeletal graphic on one shared Material, made at the first defaultMaterial call and
 * kept by a static.
 */
#include "platform/engine/ui/SkeletalGraphic.h"

#include "platform/engine/Material.h"

namespace engine {

SkeletalGraphic::SkeletalGraphic() { material = defaultMaterial(); }

const std::shared_ptr<Material>& SkeletalGraphic::defaultMaterial() {
    static const std::shared_ptr<Material> shared = std::make_shared<Material>("UI/Skeleton", DEFAULT_MATERIAL);
    return shared;
}

}  // namespace engine
