#include "hotupdate/GuildUpdateManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

}  // namespace GameLogic
