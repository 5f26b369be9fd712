#pragma once
// A UI image: which sprite it shows and how (simple, sliced, tiled or filled). Main thread only.

#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    // The sprite asset shown; null shows the plain colour.
    std::shared_ptr<Object> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void set_fillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // The sprite's name, empty when there is none.
    std::string spriteName() const { return sprite ? sprite->name() : std::string(); }

    const char* TypeName() const override { return "Image"; }

private:
    float fillAmount_ = 1;
};

}  // namespace engine
