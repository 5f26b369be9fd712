#pragma once
// One configured step of a panel's opening animation: what to animate on which object, from
// and to which values, for how long, with which easing, delay and repeats, and whether it
// follows the previous step or runs with it. Plain record.

#include <memory>

#include "platform/engine/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

enum class ChangeType {
    Move = 0, LocalMove = 1, EulerAngles = 2, LocalEulerAngles = 3, Scale = 4, Shake = 5, Fade = 6, Color = 7,
    FadeChild = 8,
};
enum class SequeueType { Append = 0, Insert = 1 };

struct ChangeTween {
    engine::Vector3 initV3;
    float initFloat = 0;
    bool isInit = true;
    engine::Vector3 changeV3;  // for a shake: strength, vibration count, randomness
    float changeFloat = 0;
    float duration = 0;
    float delay = 0;
    tween::Easing curveType = tween::Easing::Linear;
    ChangeType changeType = ChangeType::Move;
    SequeueType sequeueType = SequeueType::Append;
    int loop = 0;
    tween::LoopType loopType = tween::LoopType::Restart;
    std::shared_ptr<engine::GameObject> targetObj;  // the panel itself when null
};
