#pragma once
// The state of one pointer (the mouse or a simulated touch) for one button, kept by the event
// system across frames and handed to pointer, drag, drop and scroll handlers. Positions are
// screen pixels, origin bottom-left. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class GameObject;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    std::shared_ptr<GameObject> pointerEnter;     // the object the pointer is over (first handler chain)
    std::shared_ptr<GameObject> pointerPress;     // the object that took the press
    std::shared_ptr<GameObject> rawPointerPress;  // the object hit when pressed
    std::shared_ptr<GameObject> lastPress;
    std::shared_ptr<GameObject> pointerDrag;      // the object receiving drag events
    std::shared_ptr<GameObject> currentRaycast;   // the topmost object hit this frame
    std::vector<std::shared_ptr<GameObject>> hovered;  // objects that got enter and not yet exit

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }

    static void Describe(auto& d) {
        using P = PointerEventData;
        d.Class("engine.PointerEventData", "The state of one pointer for one button", BaseClass<BaseEventData>);
        d.Field("pointerId", "which pointer", &P::pointerId);
        d.Field("position", "where the pointer is, in screen pixels", &P::position);
        d.Field("delta", "the pointer's movement since the last frame", &P::delta);
        d.Field("pressPosition", "where the press began", &P::pressPosition);
        d.Field("scrollDelta", "the scroll-wheel movement", &P::scrollDelta);
        d.Field("clickCount", "presses in quick succession", &P::clickCount);
        d.Field("dragging", "a drag is in progress", &P::dragging);
        d.Field("pointerEnter", "the object the pointer is over", &P::pointerEnter);
        d.Field("pointerPress", "the object that took the press", &P::pointerPress);
        d.Field("pointerDrag", "the object receiving drag events", &P::pointerDrag);
    }
};

}  // namespace engine
