#include "tools/marlin/ApiReference.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/CatalogDescriber.h"
#include "platform/engine/ClassCatalog.h"

namespace marlin_cli {

namespace {

using engine::ClassDescription;
using engine::MemberDescription;
using engine::MemberKind;
using engine::Value;

std::string NumberText(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", d);
    return buffer;
}

std::string ValueText(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return "null";
        case Value::Type::Bool: return v.AsBool() ? "true" : "false";
        case Value::Type::Int: return std::to_string(v.AsInt());
        case Value::Type::Double: return NumberText(v.AsDouble());
        case Value::Type::String: return nlohmann::json(v.AsString()).dump();
        case Value::Type::Array: {
            std::string text = "[";
            for (const auto& item : v.AsArray()) text += (text.size() > 1 ? ", " : "") + ValueText(item);
            return text + "]";
        }
        default: return v.TypeName();
    }
}

nlohmann::ordered_json ValueJson(const Value& v) {
    switch (v.type()) {
        case Value::Type::Bool: return v.AsBool();
        case Value::Type::Int: return v.AsInt();
        case Value::Type::Double: return std::stod(NumberText(v.AsDouble()));
        case Value::Type::String: return v.AsString();
        case Value::Type::Array: {
            auto a = nlohmann::ordered_json::array();
            for (const auto& item : v.AsArray()) a.push_back(ValueJson(item));
            return a;
        }
        default: return nullptr;
    }
}

std::string KindText(const ClassDescription& cls) { return cls.isComponent ? "component" : "class"; }

std::string TypeText(const MemberDescription& m) { return m.range.empty() ? m.type : m.type + " (" + m.range + ")"; }

std::string MemberLine(const MemberDescription& m) {
    std::string line = m.name + "  " + engine::MemberKindName(m.kind) + "  " + TypeText(m);
    const std::string def = ApiReference::DefaultText(m);
    if (!def.empty()) line += "  = " + def;
    return line + "\n      " + m.description;
}

std::string MarkdownCell(std::string text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

}  // namespace

std::vector<const ClassDescription*> ApiReference::Classes() { return engine::ClassCatalog::All(); }

std::string ApiReference::DefaultText(const MemberDescription& member) {
    if (!member.defaultValue) return "";
    if (!member.enumeration.empty() && member.defaultValue->IsInt()) {
        for (const auto* cls : engine::ClassCatalog::All()) {
            if (const auto* e = cls->FindEnumeration(member.enumeration))
                if (const auto* name = e->NameOf(member.defaultValue->AsInt())) return *name;
        }
    }
    return ValueText(*member.defaultValue);
}

std::string ApiReference::Text(const ClassDescription& cls) {
    std::string text = cls.fullName + " (" + KindText(cls) + (cls.base.empty() ? "" : ", derives from " + cls.base) + ")\n";
    text += "  " + cls.description + "\n";
    for (const auto& e : cls.enumerations)
        text += "  enumeration " + e.name + ": " + e.ValuesText() + "\n      " + e.description + "\n";
    for (const auto& m : cls.members) text += "  " + MemberLine(m) + "\n";
    return text;
}

std::string ApiReference::Index(const std::vector<const ClassDescription*>& classes) {
    size_t width = 0;
    for (const auto* cls : classes) width = std::max(width, cls->fullName.size());
    std::string text;
    for (const auto* cls : classes) {
        std::string name = cls->fullName;
        name.resize(width, ' ');
        text += name + "  " + (cls->isComponent ? "component  " : "class      ") + cls->description + "\n";
    }
    return text;
}

nlohmann::ordered_json ApiReference::Json(const std::vector<const ClassDescription*>& classes) {
    auto out = nlohmann::ordered_json::array();
    for (const auto* cls : classes) {
        nlohmann::ordered_json c;
        c["name"] = cls->fullName;
        c["kind"] = KindText(*cls);
        c["base"] = cls->base.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(cls->base);
        c["description"] = cls->description;
        auto enumerations = nlohmann::ordered_json::array();
        for (const auto& e : cls->enumerations) {
            nlohmann::ordered_json values;
            for (const auto& [name, v] : e.values) values[name] = v;
            enumerations.push_back({{"name", e.name}, {"description", e.description}, {"values", values}});
        }
        c["enumerations"] = enumerations;
        auto members = nlohmann::ordered_json::array();
        for (const auto& m : cls->members) {
            nlohmann::ordered_json j;
            j["name"] = m.name;
            j["kind"] = engine::MemberKindName(m.kind);
            j["type"] = m.type;
            if (!m.enumeration.empty()) j["enumeration"] = m.enumeration;
            if (!m.range.empty()) j["range"] = m.range;
            if (m.defaultValue) j["default"] = ValueJson(*m.defaultValue);
            j["description"] = m.description;
            j["prefab"] = engine::IsContentSettable(m.kind) && static_cast<bool>(m.access.set) && cls->isComponent;
            members.push_back(std::move(j));
        }
        c["members"] = members;
        out.push_back(std::move(c));
    }
    return out;
}

std::string ApiReference::Markdown(const std::vector<const ClassDescription*>& classes) {
    std::string md =
        "# Script and content API\n\n"
        "Every class scripts can reach and every component type prefabs can hold, with their members.\n"
        "Made by `marlin api --markdown` from the classes' own descriptions; a test fails when this file\n"
        "is stale (`marlin api --markdown > docs/api.md` renews it). Configured fields and fields of\n"
        "component types are also prefab fields (`\"fields\": {\"name\": value}`), objects of the\n"
        "prefab by their path; enumerations are written by value name or number. Properties are\n"
        "state that scripts read and set on a live object.\n";
    for (const auto* cls : classes) {
        md += "\n## " + cls->fullName + "\n\n" + cls->description + "\n\n";
        md += "*" + KindText(*cls) + "*" + (cls->base.empty() ? "" : ", derives from `" + cls->base + "`") + "\n";
        for (const auto& e : cls->enumerations)
            md += "\nEnumeration `" + e.name + "`: " + e.description + ". Values: " + e.ValuesText() + ".\n";
        if (cls->members.empty()) continue;
        md += "\n| Member | Kind | Type | Default | Description |\n|---|---|---|---|---|\n";
        for (const auto& m : cls->members) {
            const std::string def = DefaultText(m);
            md += "| `" + m.name + "` | " + engine::MemberKindName(m.kind) + " | " + MarkdownCell(TypeText(m)) + " | " +
                  (def.empty() ? "" : "`" + MarkdownCell(def) + "`") + " | " + MarkdownCell(m.description) + " |\n";
        }
    }
    return md;
}

}  // namespace marlin_cli
