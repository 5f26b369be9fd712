/*
 * Walks the raw JSON of a prefab and reports names the component registry does not know. Check
 * goes down the object tree, CheckComponent looks up a component's type, fields and events, and
 * CheckListener looks up the component and method a listener names. Values of the wrong JSON kind
 * are passed over without a message, because the prefab parser reports shape. All of them append
 * to the caller's list and go on, so one run shows the faults of the whole tree.
 */
#include "tools/publish/PrefabNames.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/NameSuggestion.h"

namespace marlin_publish {

namespace {

using Json = nlohmann::ordered_json;
using engine::ComponentRegistry;
using engine::NameSuggestion;

// The registry can be asked about a type name but not list them: suggest a type one edit away.
std::string NearestType(const std::string& name) {
    // OneEditAway makes up the candidates and the lambda tells it which of them are registered.
    return NameSuggestion::OneEditAway(name, [](const std::string& candidate) {
        return ComponentRegistry::Find(candidate) != nullptr;
    });
}

// Fields, events and methods can be listed, unlike types, so their keys are collected and the
// nearest one is picked from the full set.
template <class Map>
std::string NearestKey(const std::string& name, const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return NameSuggestion::Nearest(name, keys);
}

// Null stands for a missing key. The pointer leads into `object`, so it is valid only while that
// document lives unchanged.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A child without a usable name appears as "?", for example "Root/?", so that problems below it
// still get a path.
std::string ChildPath(const std::string& path, const Json& child) {
    const Json* name = child.is_object() ? Member(child, "name") : nullptr;
    return path + "/" + (name && name->is_string() ? name->get<std::string>() : std::string("?"));
}

}  // namespace

// The object's components are reported before its children, so the lines follow the tree from the
// top down.
void PrefabNames::Check(const Json& node, const std::string& path, std::vector<std::string>& out) {
    if (!node.is_object()) return;  // the parser names shape faults
    if (const Json* components = Member(node, "components"); components && components->is_array())
        for (const Json& component : *components) CheckComponent(component, path, out);
    if (const Json* children = Member(node, "children"); children && children->is_array())
        for (const Json& child : *children) Check(child, ChildPath(path, child), out);
}

// The type is looked up first because its registry entry holds the fields and events that the
// other names are compared with.
void PrefabNames::CheckComponent(const Json& component, const std::string& path, std::vector<std::string>& out) {
    const Json* typeName = component.is_object() ? Member(component, "type") : nullptr;
    if (!typeName || !typeName->is_string()) return;
    const std::string name = typeName->get<std::string>();
    const auto* type = ComponentRegistry::Find(name);
    if (!type) {
        out.push_back(path + ": unknown component type '" + name + "'." + NameSuggestion::Phrase(NearestType(name)));
        // Without a registered type there is nothing to look the fields and events up in, and
        // reporting them too would bury the one real mistake.
        return;
    }
    if (const Json* fields = Member(component, "fields"); fields && fields->is_object()) {
        for (const auto& [field, value] : fields->items())
            if (!type->FindField(field))
                out.push_back(path + ": unknown field '" + field + "' of component type '" + name + "'." +
                              NameSuggestion::Phrase(NearestKey(field, type->fields)));
    }
    const Json* events = Member(component, "events");
    if (!events || !events->is_object()) return;
    for (const auto& [event, listeners] : events->items()) {
        if (!type->FindEvent(event)) {
            out.push_back(path + ": unknown event '" + event + "' of component type '" + name + "'." +
                          NameSuggestion::Phrase(NearestKey(event, type->events)));
            // The listeners of an unknown event are not looked at; the next event still is.
            continue;
        }
        if (!listeners.is_array()) continue;
        // The place handed on reads like "Root/Button: Button.onClick", and CheckListener adds its
        // own text after it.
        for (const Json& listener : listeners) CheckListener(listener, path + ": " + name + "." + event, out);
    }
}

// The method is looked up in the component type the listener names, not in the type that declares
// the event.
void PrefabNames::CheckListener(const Json& listener, const std::string& where, std::vector<std::string>& out) {
    const Json* component = listener.is_object() ? Member(listener, "component") : nullptr;
    if (!component || !component->is_string()) return;
    const std::string name = component->get<std::string>();
    const auto* type = ComponentRegistry::Find(name);
    if (!type) {
        out.push_back(where + ": listener component '" + name + "' is not a registered component type." +
                      NameSuggestion::Phrase(NearestType(name)));
        return;
    }
    const Json* method = Member(listener, "method");
    // Nothing is said of a method that is absent or not a string, as that is a matter of shape;
    // only a string the type does not have goes on to the message.
    if (!method || !method->is_string() || type->FindMethod(method->get<std::string>())) return;
    out.push_back(where + ": unknown method '" + method->get<std::string>() + "' of component type '" + name + "'." +
                  NameSuggestion::Phrase(NearestKey(method->get<std::string>(), type->methods)));
}

}  // namespace marlin_publish
