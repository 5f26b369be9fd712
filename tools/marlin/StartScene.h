#pragma once
// Composes the start scene of `marlin run`.

namespace marlin_cli {

void BuildStartScene();

}  // namespace marlin_cli
