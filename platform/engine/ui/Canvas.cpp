/*
 * Answers where a canvas stands among nested canvases by walking up the transform parents on each
 * call; nothing is cached, so a changed parent counts at the next query.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() { RectTransform::Ensure(gameObject()); }

Canvas* Canvas::ParentCanvas() const {
    Transform* t = transform();
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto canvas = p->gameObject()->GetComponent<Canvas>()) return canvas.get();
    return nullptr;
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* current = this;
    while (Canvas* parent = current->ParentCanvas()) current = parent;
    return const_cast<Canvas*>(current);
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* current = this;
    // A root ends the walk even without the override. A child with order 5 under a root with order
    // 2 yields 2, or 5 once it overrides.
    while (!current->overrideSorting_) {
        Canvas* parent = current->ParentCanvas();
        if (!parent) break;
        current = parent;
    }
    return current->sortingOrder_;
}

}  // namespace engine
