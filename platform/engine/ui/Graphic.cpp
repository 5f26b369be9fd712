/*
 * Links a graphic to its object's layout and canvas, looking both up on each call instead of
 * caching them.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const {
    // Null without a game object; the returned pointer does not own the component.
    return gameObject() ? gameObject()->GetComponent<RectTransform>().get() : nullptr;
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>().get() : nullptr;
}

bool Graphic::IsRaycastLocationValid(Vector2, const Camera*) const { return true; }

}  // namespace engine
