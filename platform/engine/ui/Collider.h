#pragma once
// A collision volume with no physics behind it: contacts between colliders are raised by a
// test or a script through ContactEvents. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Collider : public Component {
public:
    bool enabled = true;
    // Trigger volumes report trigger contacts; solid ones collisions.
    bool isTrigger = false;

    const char* TypeName() const override { return "Collider"; }

    static void Describe(auto& d) {
        d.Class("engine.Collider", "A collision volume whose contacts ContactEvents raises", BaseClass<Component>);
        d.Configured("enabled", "the collider takes part in contacts", &Collider::enabled);
        d.Configured("isTrigger", "reports trigger contacts instead of collisions", &Collider::isTrigger);
    }
};

}  // namespace engine
