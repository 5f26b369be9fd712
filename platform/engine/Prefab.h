#pragma once
// A GameObject template described as JSON, instantiated into scene objects:
//   { "name": "Panel", "active": true, "tag": "UI", "layer": 5,
//     "position": [x, y, z], "rotation": [x, y, z] (euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "Button", "enabled": true, "fields": { "interactable": true },
//                       "events": { "onClick": [ { "target": "", "component": "LuaBehaviour",
//                                                  "method": "OnClickEvent", "argument": "Form/Submit" } ] } } ],
//     "children": [ { ...the same shape... } ] }
// Only "name" is required. "events" wires persistent listeners: each calls `method` of the
// `component` on the object at path `target` below the prefab's root ("" is the root itself),
// with the object at path `argument` when given (else no argument). Parse checks the shape, the
// component types, their field, event and method names against the ComponentRegistry;
// Instantiate applies the field values and, once the whole tree exists, wires the listeners.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class Prefab : public Object {
public:
    struct ListenerConfig {
        std::string event;      // the event of the component that carries it ("onClick")
        std::string target;     // path of the object below the root; "" for the root
        std::string component;  // registered type on the target ("LuaBehaviour")
        std::string method;     // registered method of that type ("OnClick")
        std::optional<std::string> argument;  // path of the object passed, if any
    };
    struct ComponentSpec {
        std::string type;
        bool enabled = true;
        std::vector<std::pair<std::string, Value>> fields;
        std::vector<ListenerConfig> listeners;
    };
    struct Node {
        std::string name;
        bool active = true;
        std::string tag = "Untagged";
        int layer = 0;
        Vector3 position;
        Vector3 eulerAngles;
        Vector3 scale = Vector3::one();
        std::vector<ComponentSpec> components;
        std::vector<Node> children;
    };

    // Null, with the reason in *error (if given) and an error log, for malformed JSON, a
    // wrong shape, an unknown component type or an unknown field name.
    static std::shared_ptr<Prefab> Parse(std::string name, std::string_view json, std::string* error);

    Prefab(std::string name, Node root);

    // Creates the object tree (the root named "<name>(Clone)") under parent, or as a scene
    // root. Awake/OnEnable run once the whole tree is built. Null, with an error log, when a
    // field value is refused or a type is no longer registered; nothing is left behind then.
    std::shared_ptr<GameObject> Instantiate(Transform* parent = nullptr) const;

    const Node& root() const { return root_; }
    const char* TypeName() const override { return "Prefab"; }

    static void Describe(auto& d) {
        d.Class("engine.Prefab", "A template of objects, children and configured components; GameObject.Instantiate builds it",
                BaseClass<Object>);
    }

private:
    Node root_;
};

}  // namespace engine
