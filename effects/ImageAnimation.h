#pragma once
// A sprite animation shown on a UI image: each frame puts that sprite on the image, sizes the
// image's rectangle to the sprite's native size and moves its pivot to the sprite's pivot, so
// frames of different sizes stay anchored where their artist meant. Main thread only.

#include <memory>

#include "effects/SpriteAnimation.h"
#include "platform/engine/ui/Image.h"

namespace Corvane {

class ImageAnimation : public SpriteAnimation {
public:
    void OnFrame(int nCurFrame) override;
    // Shows that frame's sprite without resizing.
    void ResetFrame(int nFrame);

    // The image on the same object unless configured.
    std::shared_ptr<engine::Image> image;

    const char* TypeName() const override { return "ImageAnimation"; }

protected:
    void Awake() override;

private:
    void FitToSprite();
};

}  // namespace Corvane
