#pragma once
// The renderers and the projector as component types prefabs name: a mesh or sprite renderer
// with its local box, a projector with its volume. Registered with the engine's built-in types.

namespace engine {

void RegisterRenderComponentTypes();

}  // namespace engine
