#pragma once
// The 2D counterpart of Collider: contacts are raised through ContactEvents. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Collider2D : public Component {
public:
    bool enabled = true;
    bool isTrigger = false;

    const char* TypeName() const override { return "Collider2D"; }

    static void Describe(auto& d) {
        d.Class("engine.Collider2D", "A 2D collision area whose contacts ContactEvents raises", BaseClass<Component>);
        d.Configured("enabled", "the collider takes part in contacts", &Collider2D::enabled);
        d.Configured("isTrigger", "reports trigger contacts instead of collisions", &Collider2D::isTrigger);
    }
};

}  // namespace engine
