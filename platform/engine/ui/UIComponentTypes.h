#pragma once
// Registers the UI and contact component types with the ComponentRegistry, so prefabs can
// name them with their configured fields and objects carrying them can be copied. Repeated
// calls re-register. References between objects (a scroll view's content, a toggle's group, a
// field's label) are not fields: screens set them in code. In a prefab, give a RectTransform's
// anchors and pivot before its anchoredPosition, which is placed against them.
// Main thread only; call once at start-up.

namespace engine {

void RegisterUIComponentTypes();

}  // namespace engine
