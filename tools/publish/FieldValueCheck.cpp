#include "tools/publish/FieldValueCheck.h"

#include <memory>

#include "platform/engine/GameObject.h"

namespace marlin_publish {

namespace {

using engine::ComponentRegistry;
using engine::Value;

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

}  // namespace

std::vector<std::string> FieldValueCheck::NodeProblems(const engine::Prefab::Node& node, const std::string& path) {
    std::vector<std::string> problems;
    ThrowawayObject holder(node.name);
    for (const auto& declared : node.components) {
        const auto* type = ComponentRegistry::Find(declared.type);
        if (!type) continue;  // named by the prefab check already
        auto component = holder.Add(*type);
        if (!component) {
            problems.push_back(path + ": " + declared.type + ": the component cannot be added to this object");
            continue;
        }
        for (const auto& [field, value] : declared.fields) {
            const auto* info = type->FindField(field);
            // Objects named by path are checked against the whole tree (PrefabCheck).
            if (!info || info->reference) continue;
            std::string why;
            if (info->Set(*component, value, &why)) continue;
            problems.push_back(path + ": " + declared.type + "." + field + ": " + ValueText(value) + " refused: " + why);
        }
    }
    return problems;
}

}  // namespace marlin_publish
