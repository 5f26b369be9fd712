/*
 * Turns JSON text into a checked template tree and builds live object trees from it. Parsing walks
 * the JSON recursively, checks names against the ComponentRegistry and stops at the first error.
 * Building goes through the template in two passes: the first creates objects, components and
 * plain field values and gathers whatever names another object by path; the second resolves those
 * paths, references before listeners. The new root stays inactive through both passes, and a
 * failure in either destroys the partial tree.
 */
#include "platform/engine/Prefab.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonNesting.h"
#include "platform/engine/JsonValue.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// Deeper trees are refused rather than walked recursively without end.
constexpr int kMaxDepth = 64;

// Field values nested deeper than this are refused: the conversion recurses.
constexpr size_t kMaxValueDepth = JsonNesting::MAX_CONTENT_DEPTH;

// Recursive reader that fills one Prefab::Node tree from a parsed document. A failed step returns
// false and its callers pass that straight up, so after an error the output is half filled and
// must be dropped.
class NodeParser {
public:
    explicit NodeParser(std::string* error) : error_(error) {}

    bool Parse(const Json& j, const std::string& where, int depth, Prefab::Node& out) {
        // The root has depth 0, so a chain of 65 nested nodes passes and a 66th, at depth 65, is
        // refused before its children are visited.
        if (depth > kMaxDepth) return Fail(where, "the object tree is deeper than " + std::to_string(kMaxDepth));
        if (!j.is_object()) return Fail(where, "an object node must be a JSON object");
        for (const auto& [key, value] : j.items()) {
            if (!ParseMember(key, value, where, depth, out)) return false;
        }
        if (!j.contains("name")) return Fail(where, "an object node needs a \"name\"");
        return true;
    }

private:
    bool ParseMember(const std::string& key, const Json& v, const std::string& where, int depth, Prefab::Node& out) {
        if (key == "name") {
            if (!v.is_string()) return Fail(where, "\"name\" must be a string");
            out.name = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) return Fail(where, "\"active\" must be true or false");
            out.active = v.get<bool>();
        } else if (key == "tag") {
            if (!v.is_string()) return Fail(where, "\"tag\" must be a string");
            out.tag = v.get<std::string>();
        } else if (key == "layer") {
            // A number written as 5.0 is refused too, since the JSON library stores it as a float.
            if (!v.is_number_integer()) return Fail(where, "\"layer\" must be an integer");
            out.layer = v.get<int>();
        } else if (key == "position" || key == "rotation" || key == "scale") {
            Vector3* target = key == "position" ? &out.position : key == "rotation" ? &out.eulerAngles : &out.scale;
            if (!ParseVector(v, *target)) return Fail(where, "\"" + key + "\" must be an array of 2 or 3 numbers");
        } else if (key == "components") {
            if (!v.is_array()) return Fail(where, "\"components\" must be an array");
            for (const auto& c : v) {
                Prefab::ComponentSpec componentSpec;
                if (!ParseComponent(c, where, componentSpec)) return false;
                out.components.push_back(std::move(componentSpec));
            }
        } else if (key == "children") {
            if (!v.is_array()) return Fail(where, "\"children\" must be an array");
            for (const auto& c : v) {
                Prefab::Node child;
                // The child's name is read ahead of its own parse so that errors inside it can be
                // located: a bad key in Button below Panel is reported at Panel/Button. A missing
                // or non-string name shows as a question mark.
                std::string childWhere = where + "/" + (c.is_object() && c.contains("name") && c["name"].is_string()
                                                            ? c["name"].get<std::string>()
                                                            : std::string("?"));
                if (!Parse(c, childWhere, depth + 1, child)) return false;
                out.children.push_back(std::move(child));
            }
        } else {
            return Fail(where, "unknown key \"" + key + "\"");
        }
        return true;
    }

    bool ParseComponent(const Json& c, const std::string& where, Prefab::ComponentSpec& componentSpec) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return Fail(where, "a component must be an object with a string \"type\"");
        componentSpec.type = c["type"].get<std::string>();
        // Looked up before the other members because their checks need the TypeInfo, and the JSON
        // may list fields or events ahead of the type.
        const auto* info = ComponentRegistry::Find(componentSpec.type);
        if (!info) return Fail(where, "unknown component type '" + componentSpec.type + "'");
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(where, componentSpec.type + ": \"enabled\" must be true or false");
                componentSpec.enabled = value.get<bool>();
            } else if (key == "fields") {
                if (!value.is_object()) return Fail(where, componentSpec.type + ": \"fields\" must be an object");
                for (const auto& [field, fieldValue] : value.items()) {
                    const auto* fieldInfo = info->FindField(field);
                    if (!fieldInfo) return Fail(where, "unknown field '" + field + "' of component type '" + componentSpec.type + "'");
                    // A reference is written as a path string or null. Whether the path leads
                    // anywhere is first known in SetReferences, when the objects exist.
                    if (fieldInfo->reference && !fieldValue.is_string() && !fieldValue.is_null())
                        return Fail(where, componentSpec.type + "." + field + ": the path of an object in the prefab expected");
                    Value converted;
                    if (!JsonValue::ToValue(fieldValue, converted))
                        return Fail(where, componentSpec.type + "." + field + ": the value nests deeper than " +
                                               std::to_string(kMaxValueDepth) + " levels");
                    componentSpec.fields.emplace_back(field, std::move(converted));
                }
            } else if (key == "events") {
                if (!value.is_object()) return Fail(where, componentSpec.type + ": \"events\" must be an object");
                for (const auto& [event, listeners] : value.items()) {
                    if (!info->FindEvent(event))
                        return Fail(where, "unknown event '" + event + "' of component type '" + componentSpec.type + "'");
                    if (!listeners.is_array()) return Fail(where, componentSpec.type + "." + event + ": listeners must be an array");
                    for (const auto& l : listeners) {
                        Prefab::ListenerConfig listener;
                        // Stored in each entry because the listeners of all events of a component
                        // share one flat list.
                        listener.event = event;
                        if (!ParseListener(l, where + " " + componentSpec.type + "." + event, listener)) return false;
                        componentSpec.listeners.push_back(std::move(listener));
                    }
                }
            } else {
                return Fail(where, componentSpec.type + ": unknown key \"" + key + "\"");
            }
        }
        return true;
    }

    bool ParseListener(const Json& l, const std::string& where, Prefab::ListenerConfig& out) {
        if (!l.is_object()) return Fail(where, "a listener must be an object");
        // An absent target stays empty and so means the root. For the argument the two cases
        // differ: absent passes no object, an empty string passes the root.
        for (const auto& [key, value] : l.items()) {
            if (!value.is_string()) return Fail(where, "listener \"" + key + "\" must be a string");
            const std::string text = value.get<std::string>();
            if (key == "target") {
                out.target = text;
            } else if (key == "component") {
                out.component = text;
            } else if (key == "method") {
                out.method = text;
            } else if (key == "argument") {
                out.argument = text;
            } else {
                return Fail(where, "unknown listener key \"" + key + "\"");
            }
        }
        // Checked after the loop, since component and method can come in either order and the
        // method is looked up in the component's type. The target path is not resolved until
        // WireListeners.
        const auto* target = ComponentRegistry::Find(out.component);
        if (!target) return Fail(where, "a listener needs a known \"component\" (got '" + out.component + "')");
        if (!target->FindMethod(out.method))
            return Fail(where, "unknown method '" + out.method + "' of component type '" + out.component + "'");
        return true;
    }

    // Two numbers leave z at 0: [4, 5] gives (4, 5, 0). The output is written only after every
    // element has passed, so a failure leaves it untouched. The caller adds the message, as the
    // key name is not known here.
    static bool ParseVector(const Json& v, Vector3& out) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
        float parts[3] = {0, 0, 0};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            parts[i] = v[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2]};
        return true;
    }

    // Keeps the first message and returns false, so a check can fail in a single statement. The
    // string must be empty when parsing starts, or the real reason would be lost.
    bool Fail(const std::string& where, const std::string& message) {
        if (error_->empty()) *error_ = where + ": " + message;
        return false;
    }

    // Not owned; it must be non-null and outlive the parser.
    std::string* error_;
};

// A listener waiting for the whole tree: the component that carries the event and its entry.
struct PendingListener {
    std::shared_ptr<Component> source;
    const ComponentRegistry::TypeInfo* sourceType;
    // Points into the Prefab's own tree, not to a copy, so the entry is valid only while that
    // Prefab lives; Instantiate drops the list before it returns.
    const Prefab::ListenerConfig* config;
};
// A field naming another object of the prefab by its path, set once the whole tree stands.
struct PendingReference {
    std::shared_ptr<Component> component;
    const ComponentRegistry::TypeInfo* type;
    std::string field;
    std::string path;
    std::string objectName;
};
// Work put off by BuildComponents. One instance is passed through the whole recursion, because a
// path may lead to an object that is built later, such as a following sibling.
struct Pending {
    std::vector<PendingListener> listeners;
    std::vector<PendingReference> references;
};

// Name and active state are left to the callers, because the root's are treated differently: it
// gets the (Clone) suffix and its active state is applied last.
void ApplyNode(const Prefab::Node& node, GameObject& go) {
    go.set_tag(node.tag);
    go.set_layer(node.layer);
    go.transform()->set_localPosition(node.position);
    go.transform()->set_localEulerAngles(node.eulerAngles);
    go.transform()->set_localScale(node.scale);
}

bool BuildComponents(const Prefab::Node& node, GameObject& go, const std::string& prefabName, Pending& pending) {
    for (const auto& componentSpec : node.components) {
        // Looked up again although Parse checked it: the constructor is public and takes any Node,
        // and the registry may have changed since parsing.
        const auto* info = ComponentRegistry::Find(componentSpec.type);
        if (!info) {
            Debug::LogError("Prefab '" + prefabName + "': component type '" + componentSpec.type + "' is no longer registered");
            return false;
        }
        auto component = go.AddComponent(info->create());
        if (!component) return false;
        // Applied to Behaviours alone; for another kind of component the enabled value is ignored.
        if (auto b = std::dynamic_pointer_cast<Behaviour>(component)) b->set_enabled(componentSpec.enabled);
        for (const auto& [field, value] : componentSpec.fields) {
            const auto* fieldInfo = info->FindField(field);
            // Only a string path is put off. A null reference goes straight to Set below, as there
            // is no object to wait for.
            if (fieldInfo && fieldInfo->reference && value.IsString()) {
                pending.references.push_back({component, info, field, value.AsString(), go.name()});
                continue;
            }
            std::string why;
            if (!fieldInfo || !fieldInfo->Set(*component, value, &why)) {
                Debug::LogError("Prefab '" + prefabName + "': " + go.name() + ": field '" + field + "' of " + componentSpec.type +
                                " refused its value (" + value.TypeName() + (why.empty() ? "" : ": " + why) + ")");
                return false;
            }
        }
        for (const auto& listener : componentSpec.listeners) pending.listeners.push_back({component, info, &listener});
    }
    return true;
}

bool BuildChildren(const Prefab::Node& node, GameObject& go, const std::string& prefabName, Pending& pending) {
    for (const auto& childNode : node.children) {
        auto child = GameObject::Create(childNode.name);
        // Attached before any component is added: below the inactive root even an active child
        // stays inactive in the hierarchy, so its components do not wake early. A failed build
        // also leaves no loose object, since the child already belongs to the tree that
        // Instantiate destroys.
        child->transform()->SetParent(go.transform(), false);
        child->SetActive(childNode.active);
        ApplyNode(childNode, *child);
        if (!BuildComponents(childNode, *child, prefabName, pending) ||
            !BuildChildren(childNode, *child, prefabName, pending))
            return false;
    }
    return true;
}
GameObject* ObjectAt(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// Finds the first live component whose exact class is the registered one. A derived class does not
// match, although a cast would accept it.
std::shared_ptr<Component> ComponentOfType(GameObject& go, const ComponentRegistry::TypeInfo& type) {
    for (const auto& c : go.components()) {
        if (!IsAlive(c)) continue;
        const Component& component = *c;  // typeid of a named reference: clang flags typeid(*c)
        if (std::type_index(typeid(component)) == type.type) return c;
    }
    return nullptr;
}

// Wires each listener to its target component's method. The listener holds its target and
// argument weakly: the tree owns them, and a destroyed target is simply not called.
bool SetReferences(GameObject& root, const Pending& pending, const std::string& prefabName) {
    // Paths count from the prefab's root, not from the object that holds the field, so a field can
    // name a parent, a sibling or a child alike.
    for (const auto& ref : pending.references) {
        GameObject* target = ObjectAt(root, ref.path);
        std::string why = "no object at '" + ref.path + "'";
        const auto* field = ref.type->FindField(ref.field);
        if (!target || !field || !field->Set(*ref.component, Value::FromObject(target->SharedFromThis()), &why)) {
            Debug::LogError("Prefab '" + prefabName + "': " + ref.objectName + ": field '" + ref.field + "' of " + ref.type->name +
                            ": " + why);
            return false;
        }
    }
    return true;
}

bool WireListeners(GameObject& root, const Pending& pendingAll, const std::string& prefabName) {
    // References go first, so a bad one fails the build before any listener is attached.
    if (!SetReferences(root, pendingAll, prefabName)) return false;
    for (const auto& [source, sourceType, config] : pendingAll.listeners) {
        const std::string where = "Prefab '" + prefabName + "': " + sourceType->name + "." + config->event + ": ";
        const auto* targetType = ComponentRegistry::Find(config->component);
        const auto* method = targetType ? targetType->FindMethod(config->method) : nullptr;
        const auto* hook = sourceType->FindEvent(config->event);
        GameObject* targetObject = ObjectAt(root, config->target);
        auto target = targetObject && targetType ? ComponentOfType(*targetObject, *targetType) : nullptr;
        if (!method || !hook || !target) {
            Debug::LogError(where + "no " + config->component + " at '" + config->target + "' for " + config->method);
            return false;
        }
        std::weak_ptr<GameObject> argument;
        if (config->argument) {
            GameObject* argumentObject = ObjectAt(root, *config->argument);
            if (!argumentObject) {
                Debug::LogError(where + "no object at '" + *config->argument + "' for the argument");
                return false;
            }
            argument = argumentObject->SharedFromThis();
        }
        // A strong pointer here could make a component keep itself alive, for instance a button
        // whose listener targets its own object.
        std::weak_ptr<Component> weakTarget = target;
        bool hasArgument = config->argument.has_value();
        (*hook)(*source, [weakTarget, argument, hasArgument, call = *method] {
            // The locked pointer keeps the component's memory valid through the call, even if the
            // method destroys its object. IsAlive is asked as well, because an object can be
            // destroyed while it is still referenced.
            auto live = weakTarget.lock();
            if (!IsAlive(live)) return;
            Value value;
            if (hasArgument) {
                // A destroyed argument does not stop the call: the method gets a default Value,
                // the same as with no argument.
                if (auto object = argument.lock(); IsAlive(object)) value = Value::FromObject(object);
            }
            call(*live, value);
        });
    }
    return true;
}
}  // namespace

std::shared_ptr<Prefab> Prefab::Parse(std::string name, std::string_view json, std::string* error) {
    std::string localError;
    // Gives the parser a string to write to even when the caller passed none, since the log line
    // needs the reason too. It is cleared because Fail keeps text that is already there.
    std::string& err = error ? *error : localError;
    err.clear();
    // The last argument turns exceptions off; bad text yields a discarded value instead.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        err = "not valid JSON";
    } else {
        Node root;
        NodeParser parser(&err);
        if (parser.Parse(doc, doc.is_object() && doc.contains("name") && doc["name"].is_string()
                                  ? doc["name"].get<std::string>()
                                  : std::string("?"),
                         0, root))
            return std::make_shared<Prefab>(std::move(name), std::move(root));
    }
    // The name is still intact here, because it is moved from only in the success return. A full
    // message reads like: Prefab 'menu': Panel/Button: unknown key "x".
    err = "Prefab '" + name + "': " + err;
    Debug::LogError(err);
    return nullptr;
}

Prefab::Prefab(std::string name, Node root) : Object(std::move(name)), root_(std::move(root)) {}

std::shared_ptr<GameObject> Prefab::Instantiate(Transform* parent) const {
    if (IsDestroyed()) {
        Debug::LogError("Prefab '" + name() + "' is destroyed");
        return nullptr;
    }
    auto go = GameObject::Create(root_.name + "(Clone)");
    // Built inactive, so Awake sees every field and child in place.
    go->SetActive(false);
    // No parent counts as success and leaves a scene root; a refused SetParent takes the common
    // failure path below.
    bool ok = !parent || go->transform()->SetParent(parent, false);
    if (ok) {
        ApplyNode(root_, *go);
        Pending pending;
        // The order matters: && stops at the first failure, and WireListeners needs the complete
        // list that both builders fill.
        ok = BuildComponents(root_, *go, name(), pending) && BuildChildren(root_, *go, name(), pending) &&
             WireListeners(*go, pending, name());
    }
    if (!ok) {
        Object::DestroyImmediate(go);
        return nullptr;
    }
    // Comes after all wiring; a template with active set to false is handed out inactive.
    go->SetActive(root_.active);
    return go;
}

}  // namespace engine
