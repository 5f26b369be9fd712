#pragma once
// Direct execution of UI events on objects: on every handler component of one object, or on
// the first object up the hierarchy that handles the event (how the event system routes a
// click on a label to the button it sits in). Only enabled behaviours on active objects are
// called. Main thread only.

#include <memory>

#include "platform/engine/ui/EventHandlers.h"

namespace engine {

class BaseEventData;
class Component;
class GameObject;

class ExecuteEvents {
public:
    // Calls the handler of `kind` on each component of target that implements it; true when
    // one was called. Pointer kinds need a PointerEventData and Move an AxisEventData: another
    // data type is logged as an error and nothing is called. Null or destroyed targets give false.
    static bool Execute(GameObject* target, EventKind kind, BaseEventData& data);
    // Executes on the first object from `root` upwards that can handle `kind`; returns that
    // object, null when none.
    static std::shared_ptr<GameObject> ExecuteHierarchy(GameObject* root, EventKind kind, BaseEventData& data);
    // The first object from `root` upwards that can handle `kind`, null when none.
    static std::shared_ptr<GameObject> GetEventHandler(GameObject* root, EventKind kind);
    // True when a live, enabled component of the object implements the handler of `kind`.
    static bool CanHandle(const GameObject* object, EventKind kind);
    // True when the component implements the handler interface of `kind`.
    static bool Implements(const Component& component, EventKind kind);
};

}  // namespace engine
