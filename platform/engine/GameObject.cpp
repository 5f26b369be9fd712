/*
 * Builds scene objects, looks them up, wakes and sleeps their behaviours, and deep-copies whole
 * trees. Create enters a new object among the scene's roots, and the lookups walk those same
 * roots, passing over inactive branches. SetActive and AddComponent share the cached
 * activeInHierarchy_ flag, which decides when behaviours are woken. Instantiate ties these
 * together: it builds an inactive clone, copies components field by field through
 * ComponentRegistry, redirects object references into the clone, and activates it last.
 */
#include "platform/engine/GameObject.h"

#include <map>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SceneManager.h"

namespace engine {

// The Transform goes in first and so holds index 0. Its gameObject_ is a raw back pointer, which
// the destructor clears.
GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(std::make_shared<Transform>()) {
    transform_->gameObject_ = this;
    components_.push_back(transform_);
}

GameObject::~GameObject() {
    // Components may outlive their object through other references; they must not point here.
    for (auto& c : components_) c->gameObject_ = nullptr;
}

// The result belongs to no object until AddComponent takes it. Null means either an unknown name
// or a registered type that has no create function.
std::shared_ptr<Component> GameObject::CreateComponentByTypeName(std::string_view typeName) {
    const auto* info = ComponentRegistry::Find(typeName);
    return info && info->create ? info->create() : nullptr;
}

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    auto go = std::make_shared<GameObject>(std::move(name));
    SceneManager::AddRoot(go);
    return go;
}

// Needs an object already owned by a shared_ptr, as Create provides. It can't be used in the
// constructor, where shared_from_this throws std::bad_weak_ptr.
std::shared_ptr<GameObject> GameObject::SharedFromThis() {
    return std::static_pointer_cast<GameObject>(shared_from_this());
}

std::shared_ptr<const GameObject> GameObject::SharedFromThis() const {
    return std::static_pointer_cast<const GameObject>(shared_from_this());
}

namespace {
// Depth-first, with a parent tested before its children. An inactive object ends the search of its
// whole branch, since nothing below it can be active.
std::shared_ptr<GameObject> FindActiveByName(const std::shared_ptr<GameObject>& at, std::string_view name) {
    if (at->IsDestroyed() || !at->activeInHierarchy()) return nullptr;
    if (at->name() == name) return at;
    for (const auto& child : at->transform()->childObjects())
        if (auto found = FindActiveByName(child, name)) return found;
    return nullptr;
}

std::shared_ptr<GameObject> FindActiveByTag(const std::shared_ptr<GameObject>& at, std::string_view tag) {
    if (at->IsDestroyed() || !at->activeInHierarchy()) return nullptr;
    if (at->tag() == tag) return at;
    for (const auto& child : at->transform()->childObjects())
        if (auto found = FindActiveByTag(child, tag)) return found;
    return nullptr;
}

// For "/Canvas/Panel/Title" the leading slash is dropped, rootName becomes "Canvas" and rest
// "Panel/Title".
std::shared_ptr<GameObject> FindByPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : SceneManager::GetRootObjects()) {
        // Several roots may share a name, so a root without the wanted path doesn't end the
        // search; the next one is tried.
        if (root->IsDestroyed() || !root->activeInHierarchy() || root->name() != rootName) continue;
        Transform* t = root->transform()->Find(rest);
        if (t && t->gameObject() && t->gameObject()->activeInHierarchy()) return t->gameObject()->SharedFromThis();
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<GameObject> GameObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return FindByPath(name);
    for (const auto& root : SceneManager::GetRootObjects())
        if (auto found = FindActiveByName(root, name)) return found;
    return nullptr;
}

std::shared_ptr<GameObject> GameObject::FindWithTag(std::string_view tag) {
    for (const auto& root : SceneManager::GetRootObjects())
        if (auto found = FindActiveByTag(root, tag)) return found;
    return nullptr;
}

std::shared_ptr<Component> GameObject::AddComponent(std::shared_ptr<Component> component) {
    if (!component) return nullptr;
    if (IsDestroyed() || destroying_) {
        Debug::LogError("AddComponent: '" + name() + "' is destroyed");
        return nullptr;
    }
    // A component has a single owner pointer, so one that is already attached is refused rather
    // than moved.
    if (component->gameObject_ || component->IsDestroyed()) {
        Debug::LogError("AddComponent: the component already belongs to an object or is destroyed");
        return nullptr;
    }
    if (dynamic_cast<Transform*>(component.get())) {
        Debug::LogError("AddComponent: '" + name() + "' already has a Transform");
        return nullptr;
    }
    // Owner and list entry are set before the wake calls below, so Awake can already reach its
    // object and sibling components.
    component->gameObject_ = this;
    components_.push_back(component);
    if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(component)) {
        Engine::Register(behaviour);
        // On an inactive object the behaviour is only registered; Activate wakes it later.
        if (activeInHierarchy_) {
            behaviour->CallAwakeOnce();
            behaviour->CallOnEnableIfNeeded();
        }
    }
    return component;
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Recomputes the cached flag from activeSelf_ and the parent's flag. A child with activeSelf_ true
// under an inactive parent stays inactive, and wakes when the parent does. An unchanged result
// stops the recursion, because the subtree depends on this flag alone.
void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_->parent();
    bool shouldBeActive = activeSelf_ && !IsDestroyed() && (!p || p->gameObject()->activeInHierarchy());
    if (shouldBeActive == activeInHierarchy_) return;
    // Stored before any callback runs: the children read it from their parent, and the loop in
    // Activate watches it.
    activeInHierarchy_ = shouldBeActive;
    if (shouldBeActive)
        Activate();
    else
        Deactivate();
    // Copy: callbacks may re-parent children.
    auto children = transform_->childObjects();
    // A child that a callback moved elsewhere is skipped, as its state no longer depends on this
    // object.
    for (const auto& child : children)
        if (child->transform()->parent() == transform_.get()) child->RefreshActiveInHierarchy();
}

// Stops early when a callback deactivates the object, so the remaining behaviours aren't woken on
// an inactive object.
void GameObject::Activate() {
    // By index: Awake may add components, which wake themselves.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        auto behaviour = std::dynamic_pointer_cast<Behaviour>(components_[i]);
        if (!behaviour) continue;
        behaviour->CallAwakeOnce();
        behaviour->CallOnEnableIfNeeded();
    }
}

void GameObject::Deactivate() {
    // Iterates over a copy, because a callback that adds a component would invalidate iterators
    // into components_.
    auto components = components_;
    for (const auto& c : components) {
        auto behaviour = std::dynamic_pointer_cast<Behaviour>(c);
        if (!behaviour) continue;
        behaviour->CallOnDisableIfNeeded();
        // The engine stops an object's routines when the object is deactivated.
        behaviour->StopAllCoroutines();
    }
}

bool GameObject::SendMessage(std::string_view method, const std::string& arg) {
    bool handled = false;
    // HandleMessage stands left of the ||, so every behaviour gets the message even after one has
    // handled it; the other order would short-circuit.
    auto components = components_;
    for (const auto& c : components)
        if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(c)) handled = behaviour->HandleMessage(method, arg) || handled;
    if (!handled) Debug::LogWarning("SendMessage " + std::string(method) + " has no receiver on '" + name() + "'");
    return handled;
}

namespace {
// A copied field that names an object: set once the whole tree is copied, to the copy of that
// object when it lies inside the copied tree (a list's template slot), else to the object itself.
struct CopiedReference {
    std::shared_ptr<Component> component;
    const ComponentRegistry::FieldInfo* field;
    std::string fieldName;
    Value original;
};
// The map goes from each original to its copy through raw pointers, so it is meant to live only as
// long as one Instantiate call.
struct TreeCopy {
    std::vector<CopiedReference> references;
    std::map<const GameObject*, GameObject*> copies;
};

// Copies one object (without its children) as an inactive child of parent; false on failure.
bool CopyObject(const GameObject& from, GameObject& to, TreeCopy& tree) {
    to.set_tag(from.tag());
    to.set_layer(from.layer());
    to.transform()->set_localPosition(from.transform()->localPosition());
    to.transform()->set_localRotation(from.transform()->localRotation());
    to.transform()->set_localScale(from.transform()->localScale());
    for (const auto& c : from.components()) {
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const Component& component = *c;
        // Looked up by the dynamic type, so a derived component is copied as itself and not as its
        // base.
        const auto* info = ComponentRegistry::Find(std::type_index(typeid(component)));
        if (!info) {
            Debug::LogError("Instantiate: component type " + std::string(typeid(component).name()) + " on '" + from.name() +
                            "' is not registered");
            return false;
        }
        auto copy = to.AddComponent(info->create());
        if (!copy) return false;
        for (const auto& [fieldName, field] : info->fields) {
            if (!field.get) continue;
            // The copy of the named object may not exist yet, for instance when it is a later
            // sibling, so the assignment waits for SetCopiedReferences.
            if (field.reference) {
                tree.references.push_back({copy, &field, fieldName, field.get(*c)});
                continue;
            }
            if (!field.Set(*copy, field.get(*c))) {
                Debug::LogError("Instantiate: field '" + fieldName + "' of " + info->name + " could not be copied");
                return false;
            }
        }
        auto fromBehaviour = std::dynamic_pointer_cast<const Behaviour>(c);
        if (auto toBehaviour = std::dynamic_pointer_cast<Behaviour>(copy); toBehaviour && fromBehaviour)
            toBehaviour->set_enabled(fromBehaviour->enabled());
    }
    return true;
}

bool CopyTree(const GameObject& from, GameObject& to, TreeCopy& tree) {
    tree.copies[&from] = &to;
    if (!CopyObject(from, to, tree)) return false;
    for (const auto& child : from.transform()->childObjects()) {
        auto copy = GameObject::Create(child->name());
        // Parented before its components are copied: a fresh object starts active, and
        // AddComponent on an active object runs Awake at once. CopyObject writes the local
        // position, rotation and scale afterwards, so those values stand.
        copy->transform()->SetParent(to.transform(), false);
        copy->SetActive(child->activeSelf());
        if (!CopyTree(*child, *copy, tree)) return false;
    }
    return true;
}

bool SetCopiedReferences(const TreeCopy& tree) {
    for (const auto& ref : tree.references) {
        Value target = ref.original;
        // If a list in the original names its child Slot, the copied list gets the copied Slot. An
        // object outside the tree isn't in the map and stays shared by both; a value that is no
        // GameObject is set unchanged.
        if (auto original = ref.original.AsRef().As<GameObject>()) {
            auto it = tree.copies.find(original.get());
            if (it != tree.copies.end()) target = Value::FromObject(it->second->SharedFromThis());
        }
        if (!ref.field->Set(*ref.component, target)) {
            Debug::LogError("Instantiate: field '" + ref.fieldName + "' could not be copied");
            return false;
        }
    }
    return true;
}
}  // namespace

// Only the top object gets the suffix: "Row" becomes "Row(Clone)", while its children keep their
// names. Without a parent the clone stays a scene root.
std::shared_ptr<GameObject> GameObject::Instantiate(const std::shared_ptr<GameObject>& original, Transform* parent) {
    if (!IsAlive(original)) {
        Debug::LogError("Instantiate: the original object is null or destroyed");
        return nullptr;
    }
    auto copy = GameObject::Create(original->name() + "(Clone)");
    // Built inactive, so Awake sees every field and child in place.
    copy->SetActive(false);
    if (parent && !copy->transform()->SetParent(parent, false)) {
        // Create has already put the clone in the scene, so a failed copy must be destroyed
        // explicitly; dropping the pointer would leave a partial tree behind.
        Object::DestroyImmediate(copy);
        return nullptr;
    }
    TreeCopy tree;
    if (!CopyTree(*original, *copy, tree) || !SetCopiedReferences(tree)) {
        Object::DestroyImmediate(copy);
        return nullptr;
    }
    // Wakes the finished tree, parents before children. If the original's own flag is off, or the
    // new parent is inactive, the behaviours stay asleep until that changes.
    copy->SetActive(original->activeSelf());
    return copy;
}

std::shared_ptr<GameObject> GameObject::Instantiate(const Prefab& prefab, Transform* parent) {
    return prefab.Instantiate(parent);
}

// Matches the exact type name, so asking for a base type doesn't find a derived component, unlike
// the GetComponent template, which casts.
std::shared_ptr<Component> GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (IsAlive(c) && typeName == c->TypeName()) return c;
    return nullptr;
}

}  // namespace engine
