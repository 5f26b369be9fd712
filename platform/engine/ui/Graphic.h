#pragma once
// Base of every visible UI element (Text, Image, RawImage): its colour, material and whether
// the pointer can hit it. Only state, nothing is drawn. A Graphic gets a RectTransform when it
// awakes. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector2.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Hit by the event system's raycast when set.
    bool raycastTarget = true;
    // Any engine asset used as the material; null means the default UI material.
    std::shared_ptr<Object> material;
    bool maskable = true;

    bool usesDefaultMaterial() const { return material == nullptr; }
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, null when none.
    Canvas* canvas() const;
    // Whether a screen point (pixels) inside the rectangle lands on the graphic. The raycaster
    // asks after the rectangle test, so a graphic with a shape of its own (a chart's filled
    // area, a polygon) narrows its hits here; eventCamera is null for screen-space canvases.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

    const char* TypeName() const override { return "Graphic"; }

    static void Describe(auto& d) {
        d.Class("engine.Graphic", "Base of every visible UI element: tint, material and pointer hits",
                BaseClass<Behaviour>);
        d.Configured("color", "tint of the element", &Graphic::color);
        d.Configured("raycastTarget", "the pointer's hit test sees this element", &Graphic::raycastTarget);
        d.Configured("maskable", "a mask above clips this element", &Graphic::maskable);
        d.Field("material", "the material asset; null uses the default UI material", &Graphic::material);
    }

protected:
    void Awake() override;
};

}  // namespace engine
