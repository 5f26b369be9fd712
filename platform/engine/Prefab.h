#pragma once
// A GameObject template described as JSON, instantiated into scene objects:
//   { "name": "Panel", "active": true, "tag": "UI", "layer": 5,
//     "position": [x, y, z], "rotation": [x, y, z] (euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "Button", "enabled": true, "fields": { "interactable": true } } ],
//     "children": [ { ...the same shape... } ] }
// Only "name" is required. Parse checks the shape, the component types and their field names
// against the ComponentRegistry; Instantiate applies the field values. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class Prefab : public Object {
public:
    struct ComponentSpec {
        std::string type;
        bool enabled = true;
        std::vector<std::pair<std::string, Value>> fields;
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

private:
    Node root_;
};

}  // namespace engine
