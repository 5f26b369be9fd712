#pragma once
// A sprite animation shown on a UI image: each frame puts that sprite on the image, sizes the
// image's rectangle to the sprite's native size and moves its pivot to the sprite's pivot, so
// frames of different sizes stay anchored where their artist meant. Main thread only.

#include <memory>

#include "effects/SpriteAnimation.h"
#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        d.Class("Corvane.ImageAnimation", "A sprite animation on a UI image, sized and pivoted per frame",
                engine::BaseClass<SpriteAnimation>);
        d.Configured("image", "the image showing the frames; the one on the same object unless set",
                     &ImageAnimation::image);
        d.Method("ResetFrame", "shows that frame's sprite without resizing", &ImageAnimation::ResetFrame);
    }

protected:
    void Awake() override;

private:
    void FitToSprite();
};

}  // namespace Corvane
