#pragma once
// A navigation move (arrow keys): the direction and the raw axis vector. Main thread only.

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/BaseEventData.h"

namespace engine {

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

}  // namespace engine
