#pragma once
// A slow camera drift: one second after start, moves by each of three offsets and back to the
// remembered world position in turn, each move over `duration` seconds easing in and out, and
// repeats forever. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        d.Class("CameraTween", "A slow camera drift through three offsets and back", engine::BaseClass<engine::Behaviour>);
        d.Configured("randomTargetPos1", "first offset from the start position", &CameraTween::randomTargetPos1);
        d.Configured("randomTargetPos2", "second offset from the start position", &CameraTween::randomTargetPos2);
        d.Configured("randomTargetPos3", "third offset from the start position", &CameraTween::randomTargetPos3);
        d.Configured("duration", "seconds of each move", &CameraTween::duration);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DriftAfterASecond();

    engine::Vector3 home_;
    std::shared_ptr<tween::Sequence> drift_;
};
