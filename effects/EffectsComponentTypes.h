#pragma once
// The effects' components as types prefabs name, with the fields content may configure.
// Registered with the effects' bindings; idempotent. Main thread only.

namespace Corvane {

void RegisterEffectsComponentTypes();

}  // namespace Corvane
