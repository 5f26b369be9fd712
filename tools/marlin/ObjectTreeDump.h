#pragma once
// `marlin run --dump`: the live object tree as JSON, for content CI to read instead of pixels.
// Every root object of the scene and everything below it: name, path, active flags, the
// rectangle in screen pixels (from the bottom left) where it has one, and each component with
// its type name as registered, whether it is enabled (behaviours) and the current values of
// its registered fields (those the registry can read). Main thread only.

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace marlin_cli {

class ObjectTreeDump {
public:
    // {"frame": N, "screen": {"width", "height"}, "objects": [object...]}, each object
    // {"name", "path", "activeSelf", "activeInHierarchy", "rect"?, "components", "children"}.
    static nlohmann::ordered_json Capture();
    // Writes Capture() into `file` atomically; false with the reason in *error.
    static bool Write(const std::string& file, std::string* error);

private:
    static nlohmann::ordered_json ObjectJson(const engine::GameObject& object);
    static nlohmann::ordered_json ComponentJson(const engine::Component& component);
};

}  // namespace marlin_cli
