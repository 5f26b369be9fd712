#pragma once
// The record of one physics contact as the receiving side sees it: the other collider and
// its object. Main thread only (it holds scene objects).

#include <memory>

#include "platform/engine/Vector3.h"

namespace engine {

class Collider;
class GameObject;

struct Collision {
    std::shared_ptr<Collider> collider;      // the other side's collider
    std::shared_ptr<GameObject> gameObject;  // the other side's object
    Vector3 relativeVelocity;
};

}  // namespace engine
