// Lua bindings of FileToCRC32 (CRC-32 of bytes, strings and files).
#include "app/FileToCRC32.h"

#include "app/AppBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// GetCRC32 has two overloads, so its bare address would be ambiguous; the lambda settles on the
// text-view form and reads the buffer in place. The other two have one signature each and bind
// directly.
void RegisterFileToCRC32Bindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameCore")
        .BeginClass<GameCore::FileToCRC32>("FileToCRC32")
        .AddStaticFunction("GetCRC32", [](const engine::Bytes& b) { return GameCore::FileToCRC32::GetCRC32(std::string_view(b.data)); })
        .AddStaticFunction("GetStrCRC32", &GameCore::FileToCRC32::GetStrCRC32)
        .AddStaticFunction("GetFileCRC32", &GameCore::FileToCRC32::GetFileCRC32)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
