#pragma once
// A UI image showing a whole texture (downloaded pictures, render textures). Main thread only.

#include <memory>

#include "platform/engine/Rect.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class RawImage : public Graphic {
public:
    // The texture asset shown; null shows the plain colour.
    std::shared_ptr<Object> texture;
    Rect uvRect{0, 0, 1, 1};

    const char* TypeName() const override { return "RawImage"; }

    static void Describe(auto& d) {
        d.Class("engine.RawImage", "A UI image showing a whole texture", BaseClass<Graphic>);
        d.Field("texture", "the texture asset shown; null shows the plain colour", &RawImage::texture);
        d.Configured("uvRect", "the part of the texture shown, in 0..1 texture coordinates", &RawImage::uvRect);
    }
};

}  // namespace engine
