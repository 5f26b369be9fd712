#pragma once
// What every UI event carries: the selected object at the time and a "used" mark a handler
// may set. Main thread only.

#include <memory>

namespace engine {

class GameObject;

class BaseEventData {
public:
    virtual ~BaseEventData() = default;

    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool used() const { return used_; }

    std::shared_ptr<GameObject> selectedObject;

private:
    bool used_ = false;
};

}  // namespace engine
