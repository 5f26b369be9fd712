#pragma once
// A sprite animation shown on a scene sprite renderer: each frame puts that sprite on the
// renderer. Main thread only.

#include <memory>

#include "effects/SpriteAnimation.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/SpriteRenderer.h"

namespace Corvane {

class SpriteRendererAnimation : public SpriteAnimation {
public:
    void OnFrame(int nCurFrame) override;

    // The sprite renderer on the same object unless configured.
    std::shared_ptr<engine::SpriteRenderer> spriteRenderer;

    const char* TypeName() const override { return "SpriteRendererAnimation"; }

    static void Describe(auto& d) {
        d.Class("Corvane.SpriteRendererAnimation", "A sprite animation on a scene sprite renderer",
                engine::BaseClass<SpriteAnimation>);
        d.Configured("spriteRenderer", "the renderer showing the frames; the one on the same object unless set",
                     &SpriteRendererAnimation::spriteRenderer);
    }

protected:
    void Awake() override;
};

}  // namespace Corvane
