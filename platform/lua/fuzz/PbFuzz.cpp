// libFuzzer target of the pb module. The first byte picks what the rest is: even, a descriptor
// set for a fresh schema; odd, a message of one of the test schema's types (second byte),
// decoded in a Lua state and the result encoded again. Failures are errors, never crashes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/lua/PbModule.h"
#include "platform/lua/PbSchema.h"
#include "platform/lua/State.h"

namespace {

// Closed at exit, so the leak check sees every schema and table freed.
std::unique_ptr<lua::State> state;
constexpr const char* TYPES[] = {"game.Player", "game.Item", "common.Position", "game.Node"};

const char* ROUND_TRIP = R"(
local typeName, bytes = ...
local value = pb.decode(typeName, bytes)
if value then pb.encode(typeName, value) end
)";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();
    std::ifstream in(MARLIN_PB_FUZZ_SCHEMA, std::ios::binary);
    std::ostringstream schema;
    schema << in.rdbuf();
    state = std::make_unique<lua::State>();
    state->Open();
    state->OpenLibrary("pb", luaopen_pb);
    lua_State* L = state->L();
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, "pb");
    lua_setglobal(L, "pb");
    lua_pop(L, 1);
    lua_getglobal(L, "pb");
    lua_getfield(L, -1, "load");
    const std::string bytes = schema.str();
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_call(L, 1, 1);
    if (!lua_toboolean(L, -1)) __builtin_trap();  // the committed schema must load
    lua_settop(L, 0);
    if (luaL_loadstring(L, ROUND_TRIP) != 0) __builtin_trap();
    lua_setglobal(L, "RoundTrip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        lua::PbSchema schema;
        size_t errorPos = 0;
        std::string error;
        schema.Load(rest, errorPos, error);
        return 0;
    }
    if (rest.empty()) return 0;
    const char* typeName = TYPES[static_cast<uint8_t>(rest[0]) % (sizeof TYPES / sizeof *TYPES)];
    rest.remove_prefix(1);
    lua_State* L = state->L();
    lua_getglobal(L, "RoundTrip");
    lua_pushstring(L, typeName);
    lua_pushlstring(L, rest.data(), rest.size());
    lua_pcall(L, 2, 0, 0);  // pb.encode may reject what it is given: a Lua error, caught here
    lua_settop(L, 0);
    return 0;
}
