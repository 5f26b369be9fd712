#pragma once
// The 2D counterpart of Collider: contacts are raised through ContactEvents. Main thread only.

#include "platform/engine/Component.h"

namespace engine {

class Collider2D : public Component {
public:
    bool enabled = true;
    bool isTrigger = false;

    const char* TypeName() const override { return "Collider2D"; }
};

}  // namespace engine
