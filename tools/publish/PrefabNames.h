#pragma once
// The names a prefab uses, looked up in the component registry before the prefab is parsed:
// each unknown component type, field, event or listener method is named with its object path
// and the nearest registered name, all in one pass (the prefab parser stops at the first).
// Main thread, like the registry.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace marlin_publish {

class PrefabNames {
public:
    // Problems of the object `node` at `path` and everything below it, each "<path>: why".
    static void Check(const nlohmann::ordered_json& node, const std::string& path, std::vector<std::string>& out);

private:
    static void CheckComponent(const nlohmann::ordered_json& component, const std::string& path,
                               std::vector<std::string>& out);
    static void CheckListener(const nlohmann::ordered_json& listener, const std::string& where,
                              std::vector<std::string>& out);
};

}  // namespace marlin_publish
