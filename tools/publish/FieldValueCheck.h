#pragma once
// Applies a prefab's configured field values to freshly made components of their types, on
// throwaway inactive objects, through the setters the component registry declares: a value is
// refused exactly when the client would refuse it, with the field's own word on what it takes.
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

};

}  // namespace marlin_publish
