#pragma once
// Put on an object that must survive scene loads: when created it marks its own object (its
// root, for a child) persistent. Main thread only.

#include "platform/engine/Behaviour.h"

namespace GameCore {

class DontDestroyOnLoad : public engine::Behaviour {
public:
    const char* TypeName() const override { return "DontDestroyOnLoad"; }

protected:
    void Awake() override;
};

}  // namespace GameCore
