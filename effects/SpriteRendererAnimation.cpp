/*
 * Finds the sprite renderer at Awake and swaps its sprite as frames arrive.
 */
#include "effects/SpriteRendererAnimation.h"

#include <string>

#include "app/BaseLogger.h"

namespace Corvane {

void SpriteRendererAnimation::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // OnFrame changes only the sprite, so a renderer hidden here stays hidden until something else
    // enables it.
    if (spriteRenderer) spriteRenderer->enabled = !isHiddenAtAwake;
}

void SpriteRendererAnimation::OnFrame(int nCurFrame) {
    if (!spriteRenderer) return;
    const Sprites& sprites = curSprites();
    // A missing clip yields an empty list and so ends here too.
    if (nCurFrame < 0 || nCurFrame >= static_cast<int>(sprites.size())) {
        GameCore::BaseLogger::LogError("SpriteRendererAnimation " + objectName() + ": no frame " +
                                       std::to_string(nCurFrame));
        return;
    }
    spriteRenderer->sprite = sprites[static_cast<size_t>(nCurFrame)];
}

}  // namespace Corvane
