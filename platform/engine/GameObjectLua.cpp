// Lua binding of GameObject.
// Components are looked up and added by their type name.
#include "platform/engine/GameObject.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SendMessage.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Binder.h"

namespace engine {

namespace {

// Creates a component from its registered name and attaches it through the type-erased
// AddComponent, so the same checks and immediate Awake apply as in C++.
std::shared_ptr<Component> AddComponentByTypeName(GameObject& go, const std::string& type) {
    const auto* info = ComponentRegistry::Find(type);
    // An unknown name throws, whereas a refusal by AddComponent, such as a destroyed object or a
    // second Transform, comes back as null. A registered type without a create function is treated
    // as unknown, because there is nothing to call.
    if (!info || !info->create) throw std::runtime_error("AddComponent: unknown component type '" + type + "'");
    return go.AddComponent(info->create());
}

}  // namespace

// Registers the class with Object as its base. GetComponent and AddComponent take a type name
// here, since C++ templates cannot be chosen at run time. Instantiate is given as four lambdas,
// covering a GameObject or a Prefab, with or without a parent, because its C++ default arguments
// are not part of a function's type. The active flags have getters alone; scripts change them
// through SetActive, which runs the callbacks. A factory call without a name uses the same default
// as Create.
void RegisterGameObjectBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<GameObject, engine::Object>("GameObject")
        .AddFactory([](std::optional<std::string> name) { return GameObject::Create(name.value_or("GameObject")); })
        .AddStaticFunction("Find", [](std::string_view name) { return GameObject::Find(name); })
        .AddStaticFunction("FindWithTag", [](std::string_view tag) { return GameObject::FindWithTag(tag); })
        .AddStaticFunction(
            "Instantiate", [](std::shared_ptr<GameObject> original) { return GameObject::Instantiate(original); },
            [](std::shared_ptr<GameObject> original, Transform* parent) { return GameObject::Instantiate(original, parent); },
            [](const engine::Prefab& prefab) { return GameObject::Instantiate(prefab); },
            [](const engine::Prefab& prefab, Transform* parent) { return GameObject::Instantiate(prefab, parent); })
        .AddProperty("transform", &GameObject::transform)
        .AddProperty("activeSelf", &GameObject::activeSelf)
        .AddProperty("activeInHierarchy", &GameObject::activeInHierarchy)
        .AddProperty("tag", [](const GameObject& g) { return g.tag(); },
                     [](GameObject& g, std::string t) { g.set_tag(std::move(t)); })
        .AddProperty("layer", &GameObject::layer, &GameObject::set_layer)
        .AddMethod("SetActive", &GameObject::SetActive)
        .AddMethod("CompareTag", [](const GameObject& g, std::string_view t) { return g.CompareTag(t); })
        .AddMethod("GetComponent", [](const GameObject& g, const std::string& type) { return g.GetComponentByTypeName(type); })
        .AddMethod("AddComponent", [](GameObject& g, const std::string& type) { return AddComponentByTypeName(g, type); })
        .AddMethod("SendMessage", &GameObject::SendMessage)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
