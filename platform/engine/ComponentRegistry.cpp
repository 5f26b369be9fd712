#include "platform/engine/ComponentRegistry.h"

#include <vector>

namespace engine {

namespace {
struct RegistryState {
    std::map<std::string, std::unique_ptr<ComponentRegistry::TypeInfo>, std::less<>> byName;
};
RegistryState& S() {
    static RegistryState* state = new RegistryState;  // never freed: outlives every static user
    return *state;
}
}  // namespace

const ComponentRegistry::FieldInfo* ComponentRegistry::TypeInfo::FindField(std::string_view field) const {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : &it->second;
}

ComponentRegistry::TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type, Factory create) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->create = std::move(create);
    auto& slot = S().byName[std::move(name)];
    slot = std::move(info);
    return *slot;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto it = S().byName.find(name);
    return it == S().byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) {
    for (const auto& [name, info] : S().byName)
        if (info->type == type) return info.get();
    return nullptr;
}

bool ComponentRegistry::Unregister(std::string_view name) {
    auto it = S().byName.find(name);
    if (it == S().byName.end()) return false;
    S().byName.erase(it);
    return true;
}

}  // namespace engine
