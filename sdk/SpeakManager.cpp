#include "sdk/SpeakManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

}  // namespace GameLogic
