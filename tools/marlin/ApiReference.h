#pragma once
// The API reference made from the class catalog: what `marlin api` prints and what
// docs/api.md holds. Every described class with its members (kind, type, default, one-line
// description) and its enumerations; component types with the fields a prefab may set.
// Main thread (reads the catalog).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/ClassDescription.h"

namespace marlin_cli {

class ApiReference {
public:
    // Classes in the catalog, by full name.
    static std::vector<const engine::ClassDescription*> Classes();
    // Plain text of one class, as `marlin api CLASS` prints it.
    static std::string Text(const engine::ClassDescription& cls);
    // One line per class: "LoopList  (component)  A horizontal carousel ...".
    static std::string Index(const std::vector<const engine::ClassDescription*>& classes);
    static nlohmann::ordered_json Json(const std::vector<const engine::ClassDescription*>& classes);
    // The whole reference as Markdown (docs/api.md).
    static std::string Markdown(const std::vector<const engine::ClassDescription*>& classes);
    // "1.5", "[0, 0, 1]", "\"text\"", "singleDir"; "" when the member has no default.
    static std::string DefaultText(const engine::MemberDescription& member);
};

}  // namespace marlin_cli
