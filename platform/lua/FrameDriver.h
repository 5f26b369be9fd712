#pragma once
// The per-frame driver: a behaviour that raises the script events "UpdateBeat" (Update, with
// deltaTime and unscaledDeltaTime), "LateUpdateBeat" (LateUpdate, the same) and
// "FixedUpdateBeat" (each fixed step, with fixedDeltaTime) in its state. It drives only the
// state generation it was given: after that state closes it does nothing. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/lua/State.h"

namespace lua {

class FrameDriver : public engine::Behaviour {
public:
    // The state this driver raises events in; set through SetState.
    std::weak_ptr<StateCore> luaState;

    void SetState(const State& state);
    bool HasLiveState() const;
    const char* TypeName() const override { return "FrameDriver"; }

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void Raise(const char* eventName, double dt, double unscaledDt);
    uint64_t generation_ = 0;
};

}  // namespace lua
