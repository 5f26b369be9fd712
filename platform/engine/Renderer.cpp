/*
 * Derives a renderer's own material lazily and its world box on each call, from LocalBounds and
 * the transform.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

std::shared_ptr<Material> Renderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>("Standard", "Default-Material");
    if (!ownMaterial_) {
        ownMaterial_ = Material::CopyOf(*sharedMaterial);
        sharedMaterial = ownMaterial_;
    }
    return ownMaterial_;
}

Bounds Renderer::bounds() const {
    const Bounds local = LocalBounds();
    const Transform* t = gameObject() ? gameObject()->transform() : nullptr;
    if (!t) return local;
    const auto corners = local.Corners();
    // Seeded with a corner, not a default box, so the world origin is not drawn in. All eight
    // corners are needed because rotation can make any of them the extreme.
    Bounds world(t->TransformPoint(corners[0]), {});
    for (const auto& corner : corners) world.Encapsulate(t->TransformPoint(corner));
    return world;
}

}  // namespace engine
