/*
 * Keeps the display settings of an image as plain state on top of Graphic; no drawing happens
 * here. Most settings are public fields written directly, while the fill amount is private so that
 * its range holds for C++ callers and scripts alike. Describe publishes the settings under their
 * script names.
 */
#pragma once
// A UI image: which sprite it shows and how (simple, sliced, tiled or filled). Main thread only.

#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

// The numbers are explicit, so reordering the enumerators does not change the value each one
// stands for.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    // The sprite asset shown; null shows the plain colour.
    std::shared_ptr<Object> sprite;
    ImageType type = ImageType::Simple;
    // The fill settings apply to Filled images, so with the default type Simple they can be set
    // ahead without effect.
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

    static void Describe(auto& d) {
        d.Class("engine.Image", "A UI image showing a sprite simple, sliced, tiled or filled", BaseClass<Graphic>);
        // The name list is written by hand: a new enumerator needs its own entry here as well as
        // in the enum.
        d.Enumeration("ImageType", "how the sprite covers the rectangle",
                      Values<ImageType>{{"Simple", ImageType::Simple},
                                        {"Sliced", ImageType::Sliced},
                                        {"Tiled", ImageType::Tiled},
                                        {"Filled", ImageType::Filled}});
        d.Enumeration("FillMethod", "the direction a Filled image fills in",
                      Values<FillMethod>{{"Horizontal", FillMethod::Horizontal},
                                         {"Vertical", FillMethod::Vertical},
                                         {"Radial90", FillMethod::Radial90},
                                         {"Radial180", FillMethod::Radial180},
                                         {"Radial360", FillMethod::Radial360}});
        // Scripts give the sprite asset itself; content names none (no asset value type).
        d.Field("sprite", "the sprite asset shown; null shows the plain colour", &Image::sprite);
        d.Configured("type", "how the sprite covers the rectangle", &Image::type);
        d.Configured("fillMethod", "the direction a Filled image fills in", &Image::fillMethod);
        // Bound through the getter and setter rather than the field, so configured values are
        // clamped too: 1.5 is stored as 1 and -0.2 as 0.
        d.Configured("fillAmount", "the shown part of a Filled image, 0..1", &Image::fillAmount, &Image::set_fillAmount);
        d.Configured("fillClockwise", "radial fills run clockwise", &Image::fillClockwise);
        d.Configured("fillOrigin", "the edge or corner a fill starts from", &Image::fillOrigin);
        d.Configured("preserveAspect", "the sprite keeps its aspect ratio inside the rectangle", &Image::preserveAspect);
        // Worked out from the sprite on each read, so it follows a newly assigned sprite and has
        // no setter.
        d.ReadOnly("spriteName", "the sprite's name, empty without one", &Image::spriteName);
    }

private:
    // Starts at 1, the whole image, so switching type to Filled hides nothing until the amount is
    // lowered.
    float fillAmount_ = 1;
};

}  // namespace engine
