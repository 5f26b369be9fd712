#pragma once
// Base of everything attached to a GameObject (Transform, behaviours, widget models).
// A component belongs to exactly one object; gameObject() is null once that object is gone.
// Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // The owning object; null when detached or after the owner was freed.
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The owner's name (components share their object's name, as in the engine).
    const std::string& objectName() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;
    // Same lookup as the owning object's (null when detached); defined in GameObject.h.
    template <class T>
    std::shared_ptr<T> GetComponent() const;

    const char* TypeName() const override { return "Component"; }

    // True while Destroy has queued this component or its object for the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Object;
    GameObject* gameObject_ = nullptr;  // cleared by ~GameObject, so never dangling
    bool pendingDestroy_ = false;
};

}  // namespace engine
