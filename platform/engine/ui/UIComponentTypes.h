#pragma once
// Registers the UI and contact component types with the ComponentRegistry from their classes'
// descriptions, so prefabs can name them with their configured fields (references between
// objects, a scroll view's content or a toggle's group, by the object's path in the prefab)
// and objects carrying them can be copied. Repeated calls re-register. In a prefab, give a
// RectTransform's anchors and pivot before its anchoredPosition, which is placed against them.
// Main thread only; call once at start-up.

namespace engine {

void RegisterUIComponentTypes();

}  // namespace engine
