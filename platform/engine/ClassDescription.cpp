/*
 * Answers lookups on finished descriptions: kinds to text and permissions, enumeration names to
 * numbers and back, members by name. The searches are linear and exact, return the first match,
 * and report a miss as null or nullopt. Returned pointers refer into the description itself, so
 * they last no longer than it does.
 */
#include "platform/engine/ClassDescription.h"

namespace engine {

const char* MemberKindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::Configured: return "configured";
        case MemberKind::Field: return "field";
        case MemberKind::Property: return "property";
        case MemberKind::ReadOnly: return "read-only";
        case MemberKind::Method: return "method";
        case MemberKind::StaticFunction: return "static function";
        case MemberKind::StaticField: return "static field";
        case MemberKind::Constant: return "constant";
        case MemberKind::Event: return "event";
        case MemberKind::Callback: return "callback";
    }
    // Reached only for a value outside the enumerators; with no default case, compilers can warn
    // when a new kind is not handled.
    return "member";
}

bool IsWritable(MemberKind kind) {
    return kind == MemberKind::Configured || kind == MemberKind::Field || kind == MemberKind::Property;
}

const std::string* EnumerationDescription::NameOf(int64_t value) const {
    // If two names share a number, the one declared first is returned.
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

std::optional<int64_t> EnumerationDescription::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : values)
        if (n == name) return v;
    return std::nullopt;
}

std::string EnumerationDescription::ValuesText() const {
    std::string text;
    for (const auto& [name, v] : values) text += (text.empty() ? "" : ", ") + name + " (" + std::to_string(v) + ")";
    return text;
}

bool IsContentSettable(MemberKind kind) { return kind == MemberKind::Configured || kind == MemberKind::Field; }

// Looks at this class's own members only; ClassCatalog::FindMember also climbs the bases.
const MemberDescription* ClassDescription::Find(std::string_view member) const {
    for (const auto& m : members)
        if (m.name == member) return &m;
    return nullptr;
}

const EnumerationDescription* ClassDescription::FindEnumeration(std::string_view enumeration) const {
    for (const auto& e : enumerations)
        if (e.name == enumeration) return &e;
    return nullptr;
}

}  // namespace engine
