// Util's lookups of components by type name: in a subtree, at a path, and the replacing add.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UiUtil.h"

namespace GameLogic {

using engine::GameObject;
using engine::Transform;

namespace {

// The registered type of that name; null (logged) when there is none.
const engine::ComponentRegistry::TypeInfo* KnownType(const char* caller, const std::string& typeName,
                                                     const std::string& moduleName = {}) {
    // Null goes straight back to the caller, and all callers here stop on it before they look at a
    // component, so a mistyped name costs a log line and changes nothing.
    const auto* info = engine::ComponentRegistry::Find(typeName);
    // The module only lengthens the message: type "Foo" with module "Mod" logs `no component type
    // "Foo" in Mod`, and callers that pass no module get the text without the last part.
    if (!info)
        engine::Debug::LogError(std::string(caller) + ": no component type \"" + typeName + "\"" +
                                (moduleName.empty() ? std::string() : " in " + moduleName));
    return info;
}

// Appends matches to `found`, which the whole recursion shares. Names are compared exactly, so a
// component whose TypeName differs is passed over even if its class derives from the wanted one.
void CollectByTypeName(const GameObject& go, const std::string& typeName, bool includeInactive, bool firstOnly,
                       std::vector<std::shared_ptr<engine::Component>>& found) {
    // An inactive object ends the walk for its whole subtree, since nothing below it can be active
    // in the hierarchy either.
    if (!includeInactive && !go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        if (c && c->TypeName() == typeName) {
            found.push_back(c);
            if (firstOnly) return;
        }
    }
    for (const auto& child : go.transform()->childObjects()) {
        // Tested before each child because the match may come from the previous sibling's subtree:
        // with children A, B, C and a hit under A, B and C are never entered.
        if (firstOnly && !found.empty()) return;
        if (child) CollectByTypeName(*child, typeName, includeInactive, firstOnly, found);
    }
}

// Shared by the single and the plural lookup. A null object returns empty before the name is
// checked, so it logs nothing.
std::vector<std::shared_ptr<engine::Component>> FindByTypeName(GameObject* go, const std::string& moduleName,
                                                               const std::string& typeName, bool includeInactive,
                                                               bool firstOnly) {
    std::vector<std::shared_ptr<engine::Component>> found;
    if (!go) return found;
    if (!KnownType("Util.GetComponentInChildren", typeName, moduleName)) return found;
    CollectByTypeName(*go, typeName, includeInactive, firstOnly, found);
    return found;
}

}  // namespace

std::shared_ptr<engine::Component> UiUtil::GetComponentInChildren(GameObject* go, const std::string& moduleName,
                                                                  const std::string& typeName, bool includeInactive) {
    auto found = FindByTypeName(go, moduleName, typeName, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::shared_ptr<engine::Component>> UiUtil::GetComponentsInChildren(GameObject* go,
                                                                                const std::string& moduleName,
                                                                                const std::string& typeName,
                                                                                bool includeInactive) {
    return FindByTypeName(go, moduleName, typeName, includeInactive, false);
}

std::shared_ptr<engine::Component> UiUtil::Get(Transform* t, const std::string& subnode, const std::string& typeName) {
    // The type is checked before the path, so a wrong name is logged even when the path leads
    // nowhere.
    if (!t || !KnownType("Util.Get", typeName)) return nullptr;
    Transform* at = t->Find(subnode);
    return at ? at->gameObject()->GetComponentByTypeName(typeName) : nullptr;
}

std::shared_ptr<engine::Component> UiUtil::Add(GameObject* go, const std::string& typeName) {
    if (!go) return nullptr;
    const auto* info = KnownType("Util.Add", typeName);
    if (!info) return nullptr;
    // The last check that can refuse. It stands before the destruction below, so a type without a
    // factory leaves the existing components in place.
    if (!info->create) {
        engine::Debug::LogError("Util.Add: component type \"" + typeName + "\" cannot be added");
        return nullptr;
    }
    // At once rather than at the end of the frame, so a lookup right after finds the new one.
    std::vector<std::shared_ptr<engine::Component>> old;
    // Collected first and destroyed in a second loop, because destroying at once may alter the
    // list being walked. The copied pointers also keep the components alive until the function
    // ends.
    for (const auto& c : go->components())
        if (c && c->TypeName() == typeName) old.push_back(c);
    for (const auto& c : old) engine::Object::DestroyImmediate(c);
    return go->AddComponent(info->create());
}

}  // namespace GameLogic
