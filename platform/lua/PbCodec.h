#pragma once
// Encodes Lua tables to protobuf bytes and decodes bytes into Lua tables by a PbSchema.
// Fields are read from tables without metamethods. Failures never raise: they return false
// and error() says which field or where the bytes went wrong. Main thread only.

#include <string>
#include <string_view>

#include <lua.hpp>

#include "platform/lua/PbSchema.h"
#include "platform/lua/PbWire.h"

namespace lua {

struct PbOptions {
    bool enumAsName = true;       // decode enums as their names (unknown numbers stay numbers)
    bool int64AsString = false;   // decode 64-bit integers as decimal strings
    bool useDefaultValues = true;  // decode fills absent singular scalar fields with defaults
};

class PbCodec {
public:
    static constexpr int MAX_DEPTH = 100;

    PbCodec(const PbSchema& schema, const PbOptions& options) : schema_(schema), options_(options) {}

    // Encodes the table at `idx` as message `m`, appending to `out`.
    bool Encode(lua_State* L, const PbMessage& m, int idx, PbWriter& out);
    // Decodes `data` as message `m` into the table on top of the stack.
    bool Decode(lua_State* L, const PbMessage& m, std::string_view data);
    const std::string& error() const { return error_; }

private:
    bool EncodeMessage(lua_State* L, const PbMessage& m, int idx, PbWriter& out, int depth);
    bool EncodeField(lua_State* L, const PbMessage& m, const PbField& f, int idx, PbWriter& out, int depth);
    bool EncodeMap(lua_State* L, const PbMessage& owner, const PbField& f, const PbMessage& entry, int idx,
                   PbWriter& out, int depth);
    // Writes the scalar at `idx` without its tag.
    bool EncodeScalar(lua_State* L, const PbMessage& m, const PbField& f, int idx, PbWriter& out);
    bool EncodeValue(lua_State* L, const PbMessage& m, const PbField& f, int idx, PbWriter& out, int depth);

    bool DecodeMessage(lua_State* L, const PbMessage& m, std::string_view data, int depth);
    bool DecodeField(lua_State* L, const PbMessage& m, const PbField& f, uint32_t wire, PbReader& r, int depth);
    // Pushes one value of `f` read from `r` with wire type `wire`.
    bool PushValue(lua_State* L, const PbField& f, uint32_t wire, PbReader& r, int depth);
    bool PushScalar(lua_State* L, const PbField& f, uint64_t raw);
    void PushDefault(lua_State* L, const PbField& f);
    void FillDefaults(lua_State* L, const PbMessage& m);

    bool Fail(const PbMessage& m, const PbField* f, const std::string& why);
    bool FailType(lua_State* L, const PbMessage& m, const PbField& f, int idx, const char* expected);

    const PbSchema& schema_;
    const PbOptions& options_;
    std::string error_;
};

}  // namespace lua
