/*
 * Couples a shared texture with a rectangle and pivot that are fixed at construction. Neither is
 * checked against the texture here.
 */
#pragma once
// A sprite: a rectangle of a texture with a pivot (0..1 within the rectangle). Main thread only.

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Vector2.h"

namespace engine {

class Sprite : public Object {
public:
    // The base class is initialised first, so the name is read before texture is moved into the
    // member. A null texture gives the name "Sprite".
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
        : Object(texture ? texture->name() : "Sprite"), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot) {
        // Measured before the move below empties texture; a null texture gives a 0 x 0 rectangle.
        const Rect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                         texture ? static_cast<float>(texture->height()) : 0.0f};
        return std::make_shared<Sprite>(std::move(texture), whole, pivot);
    }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    const char* TypeName() const override { return "Sprite"; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
};

}  // namespace engine
