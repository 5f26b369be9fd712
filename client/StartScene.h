#pragma once
// Builds the start scene once the engine's paths are set: AppConst and LuaConst at their start
// values, the deployment settings, the hook slots, then an object with the settings behaviour
// (which reads the settings file at once) and one with the entry behaviour (which starts on
// the first frame). Main thread only.

namespace GameLogic {

void BuildStartScene();

}  // namespace GameLogic
