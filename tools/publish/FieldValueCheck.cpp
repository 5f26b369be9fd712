#include "tools/publish/FieldValueCheck.h"

#include <algorithm>
#include <memory>

#include "platform/engine/GameObject.h"

namespace marlin_publish {

namespace {

using engine::ComponentRegistry;
using engine::Value;
using engine::ValueArray;

// An inactive object that is gone with its components when the holder goes: nothing of the
// check stays in the scene, and no component wakes up.
class ThrowawayObject {
public:
    explicit ThrowawayObject(const std::string& name) : object_(engine::GameObject::Create(name)) {
        object_->SetActive(false);
    }
    ~ThrowawayObject() { engine::Object::DestroyImmediate(object_); }
    ThrowawayObject(const ThrowawayObject&) = delete;
    ThrowawayObject& operator=(const ThrowawayObject&) = delete;

    std::shared_ptr<engine::Component> Add(const ComponentRegistry::TypeInfo& type) {
        return object_->AddComponent(type.create());
    }

private:
    std::shared_ptr<engine::GameObject> object_;
};

ValueArray Numbers(size_t count) { return ValueArray(count, Value(0)); }

// One value of each kind a field may take, with the words for it.
struct Probe {
    Value value;
    const char* words;
};
const std::vector<Probe>& Probes() {
    static const std::vector<Probe> probes = {
        {Value(true), "true or false"},
        {Value(0.5), "a number"},
        {Value(0), "a whole number"},
        {Value(1), "a whole number"},
        {Value(std::string("text")), "a string"},
        {Value(Numbers(2)), "an array of 2 numbers"},
        {Value(Numbers(3)), "an array of 3 numbers"},
        {Value(Numbers(4)), "an array of 4 numbers"},
        {Value(ValueArray{Value(std::string("text"))}), "an array of strings"},
        {Value(engine::ValueObject{}), "an object"},
    };
    return probes;
}

// The value as content wrote it, short.
std::string ValueText(const Value& value) {
    switch (value.type()) {
        case Value::Type::Bool: return value.AsBool() ? "true" : "false";
        case Value::Type::Int: return std::to_string(value.AsInt());
        case Value::Type::Double: {
            std::string text = std::to_string(value.AsDouble());
            while (text.ends_with('0')) text.pop_back();
            return text.ends_with('.') ? text + "0" : text;
        }
        case Value::Type::String: return "\"" + value.AsString() + "\"";
        case Value::Type::Array: return "an array of " + std::to_string(value.AsArray().size());
        case Value::Type::Object: return "an object";
        default: return "null";
    }
}

// Whether `value` is of the kind `probe` stands for: a field that takes the probe but refused
// the value found it out of range, or not one of its names.
bool SameKind(const Value& probe, const Value& value) {
    if (value.IsInt() && probe.IsDouble()) return true;  // fraction fields take whole numbers
    if (probe.type() != value.type()) return false;
    if (!probe.IsArray()) return true;
    const ValueArray& a = probe.AsArray();
    const ValueArray& b = value.AsArray();
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Value& x, const Value& y) {
               return x.IsNumber() == y.IsNumber() && x.IsString() == y.IsString();
           });
}

}  // namespace

bool FieldValueCheck::Accepts(const ComponentRegistry::TypeInfo& type, const std::string& field, const Value& value) {
    ThrowawayObject holder("field check");
    auto component = holder.Add(type);
    const auto* info = type.FindField(field);
    return component && info && info->set(*component, value);
}

std::string FieldValueCheck::Refusal(const ComponentRegistry::TypeInfo& type, const std::string& field,
                                     const Value& value) {
    std::vector<std::string> accepted;
    bool kindFits = false;
    for (const Probe& probe : Probes()) {
        if (!Accepts(type, field, probe.value)) continue;
        kindFits = kindFits || SameKind(probe.value, value);
        if (std::find(accepted.begin(), accepted.end(), probe.words) == accepted.end()) accepted.emplace_back(probe.words);
    }
    if (kindFits) return ValueText(value) + " is out of the field's range or not one of its names";
    // A field taking fractions takes whole numbers too: say only "a number".
    if (std::find(accepted.begin(), accepted.end(), "a number") != accepted.end())
        std::erase(accepted, std::string("a whole number"));
    std::string words;
    for (size_t i = 0; i < accepted.size(); ++i) words += (i == 0 ? "" : " or ") + accepted[i];
    return ValueText(value) + " refused: expected " + (words.empty() ? "another value" : words);
}

std::vector<std::string> FieldValueCheck::NodeProblems(const engine::Prefab::Node& node, const std::string& path) {
    std::vector<std::string> problems;
    ThrowawayObject holder(node.name);
    for (const auto& spec : node.components) {
        const auto* type = ComponentRegistry::Find(spec.type);
        if (!type) continue;  // named by the prefab check already
        auto component = holder.Add(*type);
        if (!component) {
            problems.push_back(path + ": " + spec.type + ": the component cannot be added to this object");
            continue;
        }
        for (const auto& [field, value] : spec.fields) {
            const auto* info = type->FindField(field);
            if (!info || info->set(*component, value)) continue;
            problems.push_back(path + ": " + spec.type + "." + field + ": " + Refusal(*type, field, value));
        }
    }
    return problems;
}

}  // namespace marlin_publish
