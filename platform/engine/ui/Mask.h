#pragma once
// Clips the graphics below its object to its own rectangle; the mask's own graphic shows
// only when showMaskGraphic is set. Only state. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
    const char* TypeName() const override { return "Mask"; }

    static void Describe(auto& d) {
        d.Class("engine.Mask", "Clips the graphics below its object to its rectangle", BaseClass<Component>);
        d.Configured("showMaskGraphic", "the mask's own graphic is shown", &Mask::showMaskGraphic);
    }
};

}  // namespace engine
