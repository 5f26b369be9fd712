#include "effects/ImageAnimation.h"

#include <string>

#include "app/BaseLogger.h"

namespace Corvane {

void ImageAnimation::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (image) image->set_enabled(!isHiddenAtAwake);
}


void ImageAnimation::OnFrame(int nCurFrame) {
    // PLACEHOLDER: sizing the image to the sprite's native size and moving its pivot to the
    // sprite's pivot wait for the engine's sprite model; only the sprite is shown so far.
    ResetFrame(nCurFrame);
}

void ImageAnimation::ResetFrame(int nFrame) {
    if (!image) return;
    const Sprites& sprites = curSprites();
    if (nFrame < 0 || nFrame >= static_cast<int>(sprites.size())) {
        GameCore::BaseLogger::LogError("ImageAnimation " + objectName() + ": no frame " + std::to_string(nFrame));
        return;
    }
    image->sprite = sprites[static_cast<size_t>(nFrame)];  // an empty slot shows no sprite
}

}  // namespace Corvane
