#pragma once
// One UI element under a screen point, as the event system's raycast reports it. Plain value;
// main thread only (it holds scene objects).

#include <memory>

#include "platform/engine/Vector2.h"

namespace engine {

class GameObject;
class Graphic;

struct RaycastResult {
    std::shared_ptr<GameObject> gameObject;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;   // of the canvas that decides the element's layer
    int hierarchyIndex = 0; // depth-first order over the scene: larger is drawn later (on top)
    Vector2 screenPosition;
};

}  // namespace engine
