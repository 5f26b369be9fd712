#include "platform/engine/Renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>("Standard", "Default-Material");
    if (!ownMaterial_) {
        ownMaterial_ = Material::CopyOf(*sharedMaterial);
        sharedMaterial = ownMaterial_;
    }
    return ownMaterial_;
}

}  // namespace engine
