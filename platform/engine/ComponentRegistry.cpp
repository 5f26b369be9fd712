/*
 * Keeps one process-wide table from type name to TypeInfo and fills it from class descriptions. A
 * described type gets an entry with its factory first, then the members of the class and its
 * described bases, wrapped so that they can be used through a plain Component. Lookups and
 * registrations first make sure the built-in types are in, which is what lets a later registration
 * replace one of them. TypeInfo pointers handed out stay valid until that name is registered again
 * or unregistered.
 */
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
    // Set before the calls below: a registration goes through Add, which calls this function again
    // and must return at once instead of recursing.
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
    // Assigning to the slot frees an earlier TypeInfo of that name, along with the fields, events
    // and methods in it, so nothing is merged from the old registration.
    auto& slot = S().byName[std::move(name)];
    slot = std::move(info);
    return *slot;
}

namespace {
// The described class and its described bases, the class itself first.
std::vector<const ClassDescription*> DescriptionChain(const ClassDescription& description) {
    std::vector<const ClassDescription*> chain{&description};
    // Bases are linked by name, so the limit of 32 classes also ends a chain whose names form a
    // loop. An empty or unknown base name ends it sooner.
    while (chain.size() < 32 && !chain.back()->base.empty()) {
        const auto* base = ClassCatalog::Find(chain.back()->base);
        if (!base) break;
        chain.push_back(base);
    }
    return chain;
}

// A name already present is kept. As the chain starts with the class itself, a member described in
// both a class and its base resolves to the class's own.
void AddMember(ComponentRegistry::TypeInfo& info, const ClassDescription& owner, const MemberDescription& m) {
    auto view = owner.fromComponent;
    if (!view) return;
    if (IsContentSettable(m.kind) && m.access.set && !info.FindField(m.name)) {
        ComponentRegistry::FieldInfo field;
        // Points into the description's member list, so the description must live, with its
        // members unmoved, as long as this entry.
        field.member = &m;
        field.reference = m.access.reference;
        field.set = [view, set = m.access.set](Component& c, const Value& v, std::string* why) {
            // The accessors expect a pointer to the class that described the member, which for an
            // inherited member is a base; the view converts to it. A null view makes the setter
            // fail and the getter give a null Value.
            void* self = view(c);
            return self && set(self, v, why);
        };
        if (m.access.get)
            field.get = [view, get = m.access.get](const Component& c) {
                void* self = view(const_cast<Component&>(c));
                return self ? get(self) : Value();
            };
        info.fields[m.name] = std::move(field);
    } else if (m.kind == MemberKind::Event && m.addListener && !info.FindEvent(m.name)) {
        info.events[m.name] = m.addListener;
    } else if (m.kind == MemberKind::Method && m.callFromContent && !info.FindMethod(m.name)) {
        info.methods[m.name] = m.callFromContent;
    }
}
}  // namespace

const ComponentRegistry::TypeInfo& ComponentRegistry::AddDescribed(const ClassDescription& description, std::type_index type,
                                                                   Factory create) {
    TypeInfo& info = Add(description.name, type, std::move(create));
    info.description = &description;
    ClassCatalog::MarkAsComponentType(description);
    for (const auto* cls : DescriptionChain(description))
        for (const auto& m : cls->members) AddMember(info, *cls, m);
    return info;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) {
    EnsureBuiltInTypes();
    auto it = S().byName.find(name);
    return it == S().byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) {
    EnsureBuiltInTypes();
    // The table is keyed by name, so this is a linear scan; a type registered under two names
    // gives the one that sorts first.
    for (const auto& [name, info] : S().byName)
        if (info->type == type) return info.get();
    return nullptr;
}

bool ComponentRegistry::Unregister(std::string_view name) {
    // Built-in types are loaded even here, so that one can be removed and stays removed: the load
    // does not run twice.
    EnsureBuiltInTypes();
    auto it = S().byName.find(name);
    if (it == S().byName.end()) return false;
    S().byName.erase(it);
    return true;
}

}  // namespace engine
