#pragma once
// A UI image showing a whole texture (downloaded pictures, render textures). Main thread only.

#include <memory>

#include "platform/engine/Rect.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // The texture asset shown; null shows the plain colour.
    std::shared_ptr<Object> texture;
    Rect uvRect{0, 0, 1, 1};

    const char* TypeName() const override { return "RawImage"; }
};

}  // namespace engine
