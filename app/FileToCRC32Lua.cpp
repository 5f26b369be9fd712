// Lua binding of FileToCRC32 (CRC-32 of bytes, strings and files).
#include "app/AppBindingsLua.h"
#include "app/FileToCRC32.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterFileToCRC32Bindings(lua::State& state) { lua::BindDescribed<GameCore::FileToCRC32>(state); }

}  // namespace GameLogic
