#include "effects/ImageAnimation.h"

#include <string>

#include "app/BaseLogger.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/RectTransform.h"

namespace Corvane {

void ImageAnimation::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (image) image->set_enabled(!isHiddenAtAwake);
}

void ImageAnimation::OnFrame(int nCurFrame) {
    ResetFrame(nCurFrame);
    if (image) FitToSprite();
}

void ImageAnimation::FitToSprite() {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(image->sprite.get());
    engine::RectTransform* rect = image->rectTransform();
    if (!sprite || !rect) return;  // an empty slot or another kind of asset keeps the rectangle
    const engine::Rect size = sprite->rect();
    rect->SetSizeWithCurrentAnchors(false, size.width);
    rect->SetSizeWithCurrentAnchors(true, size.height);
    // The sprite model keeps its pivot as a fraction of its rectangle already.
    rect->set_pivot(sprite->pivot());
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
