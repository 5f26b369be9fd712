#include "resources/ResConfig.h"

namespace ResMgr {

const std::string ResConfig::ABExtName = ".bundle";
std::string ResConfig::PersistentDataPath;
std::string ResConfig::StreamPath;

}  // namespace ResMgr
