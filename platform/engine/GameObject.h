#pragma once
// A scene object: a name, active flag, tag, layer, a Transform and components. Created with
// Create, which makes it a root of the current scene (the scene holds it strongly); children are
// held by their parent's Transform. Destroy (end of frame) or DestroyImmediate marks the object
// and its subtree destroyed: references stay valid and IsAlive() turns false.
// Main thread only.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Prefab;

class GameObject : public Object {
public:
    // A new active root object of the current scene, with its Transform.
    static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
    // The first active object with that name among all roots' subtrees; a name with '/' is a
    // path from a root ("Canvas/Panel"). Null when none.
    static std::shared_ptr<GameObject> Find(std::string_view name);
    static std::shared_ptr<GameObject> FindWithTag(std::string_view tag);
    // Copies an object tree (name gets "(Clone)"); components are copied through the
    // ComponentRegistry (registered fields). An unregistered component type logs an error and
    // yields null. Awake/OnEnable run once the whole copy is built.
    static std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original,
                                                   Transform* parent = nullptr);
    // Same as prefab.Instantiate(parent).
    static std::shared_ptr<GameObject> Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // A new, unattached component of the type registered as `typeName`; null for an unknown name.
    static std::shared_ptr<Component> CreateComponentByTypeName(std::string_view typeName);

    explicit GameObject(std::string name);
    ~GameObject() override;

    std::shared_ptr<GameObject> SharedFromThis();
    std::shared_ptr<const GameObject> SharedFromThis() const;

    Transform* transform() const { return transform_.get(); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable on its behaviours and those below;
    // deactivation runs OnDisable and stops their routines.
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    // Adds a new T. On an active object Awake and OnEnable run before this returns.
    // Null (with an error log) on a destroyed object or for a second Transform.
    template <class T>
    std::shared_ptr<T> AddComponent();
    // Type-erased form (the registry, scripts). Null on failure; the component must be fresh.
    std::shared_ptr<Component> AddComponent(std::shared_ptr<Component> component);

    template <class T>
    std::shared_ptr<T> GetComponent() const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const;
    // Self first, then descendants depth-first; inactive objects only when asked.
    template <class T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then ancestors.
    template <class T>
    std::shared_ptr<T> GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // The first live component whose TypeName() is `typeName`, or null (scripts name types).
    std::shared_ptr<Component> GetComponentByTypeName(std::string_view typeName) const;

    // Calls the handlers named `method` on this object's behaviours; false (with a warning) if
    // none handled it.
    bool SendMessage(std::string_view method, const std::string& arg);

    // True once Destroy queued this object for the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }
    // Survives scene loads (set through SceneManager::DontDestroyOnLoad on a root).
    bool isPersistent() const { return persistent_; }

    const char* TypeName() const override { return "GameObject"; }

    static void Describe(auto& d) {
        using G = GameObject;
        d.Class("engine.GameObject", "A scene object: name, active flag, tag, layer, a transform and components",
                BaseClass<Object>);
        d.Factory("a new active root object (named \"GameObject\" when no name is given)",
                  [](std::optional<std::string> name) { return G::Create(name.value_or("GameObject")); });
        d.StaticFunction("Find", "the first active object with that name, or at that path from a root",
                         [](std::string_view name) { return G::Find(name); });
        d.StaticFunction("FindWithTag", "the first active object with that tag", [](std::string_view tag) { return G::FindWithTag(tag); });
        d.StaticFunction(
            "Instantiate", "a copy of an object tree or a new tree from a prefab, optionally under a parent",
            [](std::shared_ptr<G> original) { return G::Instantiate(original); },
            [](std::shared_ptr<G> original, Transform* parent) { return G::Instantiate(original, parent); },
            [](const Prefab& prefab) { return G::Instantiate(prefab); },
            [](const Prefab& prefab, Transform* parent) { return G::Instantiate(prefab, parent); });
        d.ReadOnly("transform", "the object's transform", &G::transform);
        d.ReadOnly("activeSelf", "the object's own active flag", &G::activeSelf);
        d.ReadOnly("activeInHierarchy", "active itself and every parent active", &G::activeInHierarchy);
        d.Property(
            "tag", "the tag scripts look objects up by", [](const G& g) { return g.tag(); },
            [](G& g, std::string t) { g.set_tag(std::move(t)); });
        d.Property("layer", "the layer number", &G::layer, &G::set_layer);
        d.Method("SetActive", "activates or deactivates the object and those below", &G::SetActive);
        d.Method("CompareTag", "the object has that tag", [](const G& g, std::string_view t) { return g.CompareTag(t); });
        d.Method("GetComponent", "the first live component of that type name, or nil",
                 [](const G& g, const std::string& type) { return g.GetComponentByTypeName(type); });
        d.Method("AddComponent", "adds a new component of a registered type name (an error for an unknown name)",
                 [](G& g, const std::string& type) {
                     auto created = G::CreateComponentByTypeName(type);
                     if (!created) throw std::runtime_error("AddComponent: unknown component type '" + type + "'");
                     return g.AddComponent(std::move(created));
                 });
        d.Method("SendMessage", "calls the behaviours' handlers named method with one string", &G::SendMessage);
    }

private:
    friend class Transform;
    friend class Behaviour;
    friend class Engine;
    friend class Object;
    friend class SceneManager;
    friend class Prefab;

    template <class T>
    void CollectInChildren(std::vector<std::shared_ptr<T>>& out, bool includeInactive, bool firstOnly) const;
    void RefreshActiveInHierarchy();
    void Activate();
    void Deactivate();

    std::shared_ptr<Transform> transform_;
    std::vector<std::shared_ptr<Component>> components_;  // [0] is the Transform
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
};

template <class T>
std::shared_ptr<T> GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(std::is_default_constructible_v<T>, "components are default-constructible");
    auto added = AddComponent(std::static_pointer_cast<Component>(std::make_shared<T>()));
    return std::static_pointer_cast<T>(added);
}

template <class T>
std::shared_ptr<T> GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponents() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : components_)
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<std::shared_ptr<T>>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto t = std::dynamic_pointer_cast<T>(c)) {
            out.push_back(std::move(t));
            if (firstOnly) return;
        }
    }
    for (const auto& child : transform_->childObjects()) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<T>> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<T>> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_.get(); t; t = t->parent())
        if (auto found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
std::shared_ptr<T> Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
