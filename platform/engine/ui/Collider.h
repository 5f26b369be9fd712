#pragma once
// A collision volume with no physics behind it: contacts between colliders are raised by a
// test or a script through ContactEvents. Main thread only.

#include "platform/engine/Component.h"

namespace engine {

class Collider : public Component {
public:
    bool enabled = true;
    // Trigger volumes report trigger contacts; solid ones collisions.
    bool isTrigger = false;

    const char* TypeName() const override { return "Collider"; }
};

}  // namespace engine
