#pragma once
// The 2D contact record: the other collider and its object. Main thread only.

#include <memory>

#include "platform/engine/Vector2.h"

namespace engine {

class Collider2D;
class GameObject;

struct Collision2D {
    std::shared_ptr<Collider2D> collider;    // the other side's collider
    std::shared_ptr<GameObject> gameObject;  // the other side's object
    Vector2 relativeVelocity;
};

}  // namespace engine
