#pragma once
// A renderer that draws one sprite in the scene, tinted by a colour. Its local box is the
// sprite's rectangle at 100 texels per world unit, placed so that the sprite's pivot sits at
// the object's origin. Only state. Main thread only.

#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    static constexpr float kTexelsPerUnit = 100;

    // The sprite asset shown; null shows nothing.
    std::shared_ptr<Object> sprite;
    Color color = Color::white();

    // The sprite's box, or the configured local box when the asset is not a sprite.
    Bounds LocalBounds() const override;

    const char* TypeName() const override { return "SpriteRenderer"; }

    static void Describe(auto& d) {
        d.Class("engine.SpriteRenderer", "A renderer drawing one sprite tinted by a colour", BaseClass<Renderer>);
        d.Field("sprite", "the sprite asset shown; nil shows nothing", &SpriteRenderer::sprite);
        d.Configured("color", "the tint", &SpriteRenderer::color);
    }
};

}  // namespace engine
