// Lua binding of one file's download progress: read-only figures for the scripts' progress
// callbacks.
#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterDownLoadProgressBindings(lua::State& state) { lua::BindDescribed<ResUpdate::DownLoadProgress>(state); }

}  // namespace GameLogic
