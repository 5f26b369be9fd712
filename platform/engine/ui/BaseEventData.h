#pragma once
// What every UI event carries: the selected object at the time and a "used" mark a handler
// may set. Main thread only.

#include <memory>
#include "platform/engine/DescribeTags.h"

namespace engine {

class GameObject;

class BaseEventData {
public:
    virtual ~BaseEventData() = default;

    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool used() const { return used_; }

    std::shared_ptr<GameObject> selectedObject;

    static void Describe(auto& d) {
        d.Class("engine.BaseEventData", "What a UI event handler is given");
        d.Field("selectedObject", "the event system's selected object", &BaseEventData::selectedObject);
        d.Method("Use", "marks the event as handled", &BaseEventData::Use);
        d.ReadOnly("used", "a handler marked the event as handled", &BaseEventData::used);
    }

private:
    bool used_ = false;
};

}  // namespace engine
