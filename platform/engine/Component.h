#pragma once
// Base of everything attached to a GameObject (Transform, behaviours, widget models).
// A component belongs to exactly one object; gameObject() is null once that object is gone.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/DescribeTags.h"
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
    // The owner's component of the registered type named `type`; null when detached or none.
    std::shared_ptr<Component> GetComponentByTypeName(std::string_view type) const;

    const char* TypeName() const override { return "Component"; }

    // True while Destroy has queued this component or its object for the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    static void Describe(auto& d) {
        d.Class("engine.Component", "Base of everything attached to a scene object", BaseClass<Object>);
        d.ReadOnly("gameObject", "the owning object (null when detached)", &Component::gameObject);
        d.ReadOnly("transform", "the owning object's transform", &Component::transform);
        d.ReadOnly("tag", "the owning object's tag", [](const Component& c) { return c.tag(); });
        d.Method("GetComponent", "a component of the owning object by type name",
                 [](const Component& c, const std::string& type) { return c.GetComponentByTypeName(type); });
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class Object;
    GameObject* gameObject_ = nullptr;  // cleared by ~GameObject, so never dangling
    bool pendingDestroy_ = false;
};

}  // namespace engine
