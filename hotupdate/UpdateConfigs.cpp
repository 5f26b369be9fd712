/*
 * Builds the file list's bundle name from the configured bundle extension.
 */
#include "hotupdate/UpdateConfigs.h"

#include "app/AppConst.h"

namespace ResUpdate {

std::string UpdateConfigs::FILES() { return "files" + GameLogic::AppConst::ExtName; }

}  // namespace ResUpdate
