#include "resources/ResConfig.h"

#include "app/AppConst.h"

namespace ResMgr {

// AppConst::ExtName is an inline variable defined above, so it is initialised first.
const std::string ResConfig::ABExtName = GameLogic::AppConst::ExtName;
std::string ResConfig::PersistentDataPath;
std::string ResConfig::StreamPath;

}  // namespace ResMgr
