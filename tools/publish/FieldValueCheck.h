#pragma once
// Applies a prefab's configured field values to freshly made components of their types, on
// throwaway inactive objects, through the setters the component registry declares: a value is
// refused exactly when the client would refuse it, whatever the registry's fields accept.
// Main thread (it makes engine objects); the caller registers every component type first.

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefab.h"

namespace marlin_publish {

class FieldValueCheck {
public:
    // Problems of the components of the object at `path`, each "<path>: Type.field: why".
    static std::vector<std::string> NodeProblems(const engine::Prefab::Node& node, const std::string& path);

private:
    // Why `value` was refused and what the field accepts, found by offering it one value of
    // each kind.
    static std::string Refusal(const engine::ComponentRegistry::TypeInfo& type, const std::string& field,
                               const engine::Value& value);
    static bool Accepts(const engine::ComponentRegistry::TypeInfo& type, const std::string& field,
                        const engine::Value& value);
};

}  // namespace marlin_publish
