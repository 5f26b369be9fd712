#pragma once
// Position, rotation and scale of a GameObject and its place in the hierarchy. A parent holds
// its children strongly; a child refers to its parent weakly. Rotation is a quaternion (euler
// accessors in degrees). Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // Hierarchy.
    Transform* parent() const;
    // Re-parents the object (null: becomes a root of the current scene). With
    // worldPositionStays the world position, rotation and (approximately) scale are kept.
    // Refuses, with an error log, a parent that is destroyed, this object or a descendant.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when i is out of range.
    Transform* GetChild(int i) const;
    // A child by name, or a descendant by path "a/b/c" (inactive ones included); null if none.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Local space.
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg); }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) { localScale_ = s; }

    // World space.
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 deg) { set_rotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 delta) { set_position(position() + delta); }

    const char* TypeName() const override { return "Transform"; }

    static void Describe(auto& d) {
        using T = Transform;
        d.Class("engine.Transform", "Position, rotation and scale of a scene object, and its place in the hierarchy",
                BaseClass<Component>);
        d.ReadOnly("parent", "the parent's transform (nil for a root)", &T::parent);
        d.Method(
            "SetParent", "re-parents the object (nil: a root), keeping the world placement unless told not to",
            [](T& t, T* parent) { return t.SetParent(parent); }, [](T& t, T* parent, bool stays) { return t.SetParent(parent, stays); });
        d.ReadOnly("childCount", "number of children", &T::childCount);
        d.Method("GetChild", "the child at an index (nil when out of range)", &T::GetChild);
        d.Method("Find", "a child by name or a descendant by path \"a/b\" (nil when none)", &T::Find);
        d.ReadOnly("root", "the topmost transform above", &T::root);
        d.Method("GetSiblingIndex", "the place among the parent's children", &T::GetSiblingIndex);
        d.Method("SetSiblingIndex", "moves to a place among the parent's children", &T::SetSiblingIndex);
        d.Method("SetAsFirstSibling", "moves to the first place", &T::SetAsFirstSibling);
        d.Method("SetAsLastSibling", "moves to the last place", &T::SetAsLastSibling);
        d.Property("localPosition", "position relative to the parent", &T::localPosition, &T::set_localPosition);
        d.Property("localRotation", "rotation relative to the parent", &T::localRotation, &T::set_localRotation);
        d.Property("localEulerAngles", "rotation relative to the parent, in degrees", &T::localEulerAngles,
                   &T::set_localEulerAngles);
        d.Property("localScale", "scale relative to the parent", &T::localScale, &T::set_localScale);
        d.Property("position", "position in the world", &T::position, &T::set_position);
        d.Property("rotation", "rotation in the world", &T::rotation, &T::set_rotation);
        d.Property("eulerAngles", "rotation in the world, in degrees", &T::eulerAngles, &T::set_eulerAngles);
        d.Method("Translate", "moves by a world offset", &T::Translate);
    }

    // The children's objects, in sibling order.
    const std::vector<std::shared_ptr<GameObject>>& childObjects() const { return children_; }

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParentOrScene();

    std::weak_ptr<GameObject> parent_;
    std::vector<std::shared_ptr<GameObject>> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
