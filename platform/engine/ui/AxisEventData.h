#pragma once
// A navigation move (arrow keys): the direction and the raw axis vector. Main thread only.

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;

    static void Describe(auto& d) {
        d.Class("engine.AxisEventData", "A navigation move by the arrow keys", BaseClass<BaseEventData>);
        d.Field("moveDir", "the direction of the move", &AxisEventData::moveDir);
        d.Field("moveVector", "the raw axis vector", &AxisEventData::moveVector);
    }
};

}  // namespace engine
