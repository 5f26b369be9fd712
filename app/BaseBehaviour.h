#pragma once
// A behaviour base for game code and scripts' behaviours: the created, started, enabled,
// disabled and destroyed handlers are all there to override and do nothing by default.
// Main thread only.

#include "platform/engine/Behaviour.h"

namespace GameCore {

class BaseBehaviour : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BaseBehaviour"; }

protected:
    void Awake() override {}
    void Start() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
};

}  // namespace GameCore
