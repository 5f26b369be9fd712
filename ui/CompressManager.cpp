#include "ui/CompressManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

}  // namespace GameLogic
