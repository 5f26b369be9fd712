#pragma once
// Everything the client would refuse of a prefab, found before publishing: JSON that does not
// parse, the tree's shape, component types, field, event and method names (with the nearest
// known name), field values the registry's setters refuse, and widget listeners whose target
// object or component the prefab does not hold. Main thread (the value check makes engine
// objects); the caller registers every component type the client registers first.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Prefab.h"

namespace marlin_publish {

class PrefabCheck {
public:
    // Every problem of the prefab `text`, read from content file `file`; each line starts with
    // `file` and names the object path (or the line and column of a JSON fault).
    static std::vector<std::string> Problems(std::string_view file, std::string_view text);

private:
    static void CheckValues(const engine::Prefab::Node& node, const std::string& path, std::vector<std::string>& out);
    // Listener targets and arguments, and the objects reference fields name by path.
    static void CheckListeners(const engine::Prefab::Node& root, const engine::Prefab::Node& node,
                               const std::string& path, std::vector<std::string>& out);
    static void CheckReferences(const engine::Prefab::Node& root, const engine::Prefab::ComponentSpec& declared,
                                const std::string& path, std::vector<std::string>& out);
};

}  // namespace marlin_publish
