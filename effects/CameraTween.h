#pragma once
// A slow camera drift: one second after start, moves by each of three offsets and back to the
// remembered world position in turn, each move over `duration` seconds easing in and out, and
// repeats forever. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector3.h"

namespace tween {
class Sequence;
}

class CameraTween : public engine::Behaviour {
public:
    engine::Vector3 randomTargetPos1, randomTargetPos2, randomTargetPos3;
    float duration = 4;

    const char* TypeName() const override { return "CameraTween"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DriftAfterASecond();

    engine::Vector3 home_;
    std::shared_ptr<tween::Sequence> drift_;
};
