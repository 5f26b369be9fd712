#pragma once
// The animator as a component type prefabs name: "controller" describes its layers and states,
// "speed" scales its clock. Registered with the engine's built-in types.

namespace engine {

void RegisterAnimatorComponentType();

}  // namespace engine
