#include "platform/engine/ClassCatalog.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "platform/engine/CatalogDescriber.h"

namespace engine {

std::vector<std::unique_ptr<ClassDescription>>& ClassCatalog::Entries() {
    static auto* entries = new std::vector<std::unique_ptr<ClassDescription>>;  // never freed: outlives static users
    return *entries;
}

const ClassDescription& ClassCatalog::Add(ClassDescription description) {
    auto& entries = Entries();
    // A class reads the same from its Describe every time; the first entry stays, so what
    // the registry and the bindings hold of it stays valid. An extension (or the class an
    // extension came before) adds the members the entry lacks.
    for (auto& entry : entries) {
        if (entry->fullName != description.fullName) continue;
        if (entry->extension && !description.extension) {
            entry->extension = false;
            entry->description = description.description;
            entry->base = description.base;
        }
        for (auto& m : description.members)
            if (!entry->Find(m.name)) entry->members.push_back(std::move(m));
        for (auto& e : description.enumerations)
            if (!entry->FindEnumeration(e.name)) entry->enumerations.push_back(std::move(e));
        return *entry;
    }
    entries.push_back(std::make_unique<ClassDescription>(std::move(description)));
    return *entries.back();
}

const ClassDescription* ClassCatalog::Find(std::string_view name) {
    const ClassDescription* byShortName = nullptr;
    int shortMatches = 0;
    for (const auto& entry : Entries()) {
        if (entry->fullName == name) return entry.get();
        if (entry->name == name) {
            byShortName = entry.get();
            ++shortMatches;
        }
    }
    return shortMatches == 1 ? byShortName : nullptr;
}

void ClassCatalog::MarkAsComponentType(const ClassDescription& description) {
    for (auto& entry : Entries())
        if (entry.get() == &description) entry->isComponent = true;
}

std::vector<const ClassDescription*> ClassCatalog::All() {
    std::vector<const ClassDescription*> all;
    for (const auto& entry : Entries()) all.push_back(entry.get());
    std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return a->fullName < b->fullName; });
    return all;
}

const MemberDescription* ClassCatalog::FindMember(const ClassDescription& cls, std::string_view member) {
    // Bounded: a base chain that loops (two classes naming each other) ends here.
    const ClassDescription* at = &cls;
    for (int depth = 0; at && depth < 32; ++depth) {
        if (const auto* m = at->Find(member)) return m;
        at = at->base.empty() ? nullptr : Find(at->base);
    }
    return nullptr;
}

namespace {
std::map<std::type_index, EnumerationDescription>& Enumerations() {
    static auto* enumerations = new std::map<std::type_index, EnumerationDescription>;  // never freed
    return *enumerations;
}
}  // namespace

const EnumerationDescription* DescribedEnumeration(std::type_index type) {
    auto it = Enumerations().find(type);
    return it == Enumerations().end() ? nullptr : &it->second;
}

void AddDescribedEnumeration(std::type_index type, const EnumerationDescription& enumeration) {
    Enumerations()[type] = enumeration;
}

std::string EnumerationExpected(const EnumerationDescription& enumeration) {
    return "one of " + enumeration.ValuesText() + " expected (a name or its number)";
}

}  // namespace engine
