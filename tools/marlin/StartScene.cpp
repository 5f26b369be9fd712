/*
 * Hands the call on to the client's own start scene builder.
 */
#include "tools/marlin/StartScene.h"

#include "client/StartScene.h"

namespace marlin_cli {

void BuildStartScene() { GameLogic::BuildStartScene(); }

}  // namespace marlin_cli
