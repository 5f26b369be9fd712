#pragma once
// A sprite animation shown on a scene sprite renderer: each frame puts that sprite on the
// renderer. Main thread only.

#include <memory>

#include "effects/SpriteAnimation.h"
#include "platform/engine/SpriteRenderer.h"

namespace Corvane {

class SpriteRendererAnimation : public SpriteAnimation {
public:
    void OnFrame(int nCurFrame) override;

    // The sprite renderer on the same object unless configured.
    std::shared_ptr<engine::SpriteRenderer> spriteRenderer;

    const char* TypeName() const override { return "SpriteRendererAnimation"; }

protected:
    void Awake() override;
};

}  // namespace Corvane
