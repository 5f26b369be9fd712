#pragma once
// Registers the UI components by name (for AddComponent/GetComponent by name and for prefabs,
// with the fields a design configures). Called by the composition root at start-up and by the
// UI binding registrar; registering again is harmless. Main thread only.

namespace GameLogic {

void RegisterUiComponentTypes();

}  // namespace GameLogic
