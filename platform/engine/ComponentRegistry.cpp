#include "platform/engine/ComponentRegistry.h"

#include <vector>

#include "platform/engine/AnimatorComponentType.h"
#include "platform/engine/RenderComponentTypes.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/ui/UIComponentTypes.h"

namespace engine {

namespace {
struct RegistryState {
    std::map<std::string, std::unique_ptr<ComponentRegistry::TypeInfo>, std::less<>> byName;
};
RegistryState& S() {
    static RegistryState* state = new RegistryState;  // never freed: outlives every static user
    return *state;
}

// The engine's own component types are known before the first lookup or registration, so
// prefabs and copies work without every host registering them, and a host's own
// registration of a name made later still replaces the built-in one.
void EnsureBuiltInTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterUIComponentTypes();
    RegisterAnimatorComponentType();
    SkeletonAnimation::RegisterComponentType();
    // The renderers (the mesh renderer a skeleton draws through among them).
    RegisterRenderComponentTypes();
}
}  // namespace

const ComponentRegistry::FieldInfo* ComponentRegistry::TypeInfo::FindField(std::string_view field) const {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : &it->second;
}

const ComponentRegistry::EventHook* ComponentRegistry::TypeInfo::FindEvent(std::string_view event) const {
    auto it = events.find(event);
    return it == events.end() ? nullptr : &it->second;
}

const ComponentRegistry::Method* ComponentRegistry::TypeInfo::FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

ComponentRegistry::TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type, Factory create) {
    EnsureBuiltInTypes();
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->create = std::move(create);
    auto& slot = S().byName[std::move(name)];
    slot = std::move(info);
    return *slot;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) {
    EnsureBuiltInTypes();
    auto it = S().byName.find(name);
    return it == S().byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) {
    EnsureBuiltInTypes();
    for (const auto& [name, info] : S().byName)
        if (info->type == type) return info.get();
    return nullptr;
}

bool ComponentRegistry::Unregister(std::string_view name) {
    EnsureBuiltInTypes();
    auto it = S().byName.find(name);
    if (it == S().byName.end()) return false;
    S().byName.erase(it);
    return true;
}

}  // namespace engine
