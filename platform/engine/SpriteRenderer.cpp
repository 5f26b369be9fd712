/*
 * Works out a sprite's local box from its rectangle and pivot.
 */
#include "platform/engine/SpriteRenderer.h"

#include "platform/engine/Sprite.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
    const auto* shown = dynamic_cast<const Sprite*>(sprite.get());
    if (!shown) return localBounds;
    const Rect r = shown->rect();
    const Vector3 size{r.width / kTexelsPerUnit, r.height / kTexelsPerUnit, 0};
    const Vector2 pivot = shown->pivot();
    // A 200x100 sprite with pivot (0, 0) gets centre (1, 0.5), size (2, 1).
    return Bounds({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0}, size);
}

}  // namespace engine
