/*
 * Exposes schema loading, encoding and decoding to Lua as a table of C functions that share one
 * context per state. Opening the library creates or finds that context and binds it to each
 * function as an upvalue, so a schema loaded through one function is visible to the others.
 * Encoding and decoding look up the message type by name first, then run a short-lived codec over
 * the shared schema and options. Load and decode failures come back as return values, while encode
 * failures are raised as Lua errors.
 */
#include "platform/lua/PbModule.h"

#include <new>
#include <string>

#include "platform/lua/PbCodec.h"
#include "platform/lua/PbSchema.h"
#include "platform/lua/StateCore.h"

namespace lua {
namespace {

const char* const PB_REGISTRY = "marlin.pb";

// What one state's pb library keeps: its schemas and options.
struct PbContext {
    PbSchema schema;
    PbOptions options;
};

// Works only inside the closures made by luaopen_pb, whose first upvalue is the context userdata.
// That upvalue also keeps the context alive while a library function is reachable.
PbContext& Context(lua_State* L) { return *static_cast<PbContext*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Lua frees just the raw userdata block, so the maps and strings inside the context need this
// explicit destructor call from __gc.
int DestroyContext(lua_State* L) {
    static_cast<PbContext*>(lua_touserdata(L, 1))->~PbContext();
    return 0;
}

// Pushes the results of a load: true, size | false, position, message.
int LoadResult(lua_State* L, PbContext& ctx, std::string_view bytes) {
    size_t errorPos = 0;
    std::string error;
    bool ok = false;
    try {
        // C++ exceptions are caught here so that none unwinds through Lua's C frames; they take
        // the same false, position, message path as a parse failure.
        ok = ctx.schema.Load(bytes, errorPos, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (ok) {
        lua_pushboolean(L, 1);
        lua_pushnumber(L, static_cast<lua_Number>(bytes.size()));
        return 2;
    }
    lua_pushboolean(L, 0);
    lua_pushnumber(L, static_cast<lua_Number>(errorPos));
    lua_pushlstring(L, error.data(), error.size());
    return 3;
}

int Load(lua_State* L) {
    size_t len = 0;
    const char* data = luaL_checklstring(L, 1, &len);
    return LoadResult(L, Context(L), std::string_view(data, len));
}

int LoadFileImpl(lua_State* L) {
    const char* name = lua_tostring(L, 1);
    StateCore* core = StateCore::From(L);
    std::optional<std::string> bytes;
    try {
        // A missing reader, a reader that throws and an empty result all leave `bytes` unset and
        // give the same "cannot open" answer.
        if (core && core->fileReader) bytes = core->fileReader(name);
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes) {
        lua_pushboolean(L, 0);
        lua_pushnumber(L, 0);
        lua_pushfstring(L, "cannot open %s", name);
        return 3;
    }
    return LoadResult(L, Context(L), *bytes);
}

int LoadFile(lua_State* L) {
    luaL_checkstring(L, 1);
    return LoadFileImpl(L);
}

// Returns -1 with the message on top of the stack instead of raising. Encode calls lua_error after
// this function has returned, when the codec and writer are already destroyed, because the error
// jump may skip destructors.
int EncodeImpl(lua_State* L) {
    PbContext& ctx = Context(L);
    const PbMessage* m = ctx.schema.FindMessage(lua_tostring(L, 1));
    if (!m) {
        lua_pushfstring(L, "bad argument #1 to 'pb.encode' (unknown type '%s')", lua_tostring(L, 1));
        return -1;
    }
    try {
        PbCodec codec(ctx.schema, ctx.options);
        PbWriter out;
        if (!codec.Encode(L, *m, 2, out)) {
            lua_pushfstring(L, "pb.encode: %s", codec.error().c_str());
            return -1;
        }
        lua_pushlstring(L, out.data().data(), out.data().size());
        return 1;
    } catch (const std::exception& e) {
        lua_pushfstring(L, "pb.encode: %s", e.what());
    }
    return -1;
}

int Encode(lua_State* L) {
    luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    lua_settop(L, 2);
    int n = EncodeImpl(L);
    return n < 0 ? lua_error(L) : n;
}

int DecodeImpl(lua_State* L) {
    PbContext& ctx = Context(L);
    const PbMessage* m = ctx.schema.FindMessage(lua_tostring(L, 1));
    if (!m) {
        lua_pushnil(L);
        lua_pushfstring(L, "unknown type '%s'", lua_tostring(L, 1));
        return 2;
    }
    size_t len = 0;
    // Absent or nil data decodes as an empty message, with `len` staying 0.
    const char* data = lua_isnoneornil(L, 2) ? "" : lua_tolstring(L, 2, &len);
    if (!lua_istable(L, 3)) {
        // settop pads as well as cuts: with one argument it adds nil at index 2, so the new table
        // lands at index 3 in either case.
        lua_settop(L, 2);
        lua_newtable(L);
    }
    // The codec decodes into the table on top of the stack, so extra arguments above index 3 must
    // go first.
    lua_settop(L, 3);
    bool ok = false;
    std::string error;
    try {
        PbCodec codec(ctx.schema, ctx.options);
        ok = codec.Decode(L, *m, std::string_view(data, len));
        if (!ok) error = codec.error();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (ok) {
        lua_settop(L, 3);
        return 1;
    }
    lua_settop(L, 3);
    lua_pushnil(L);
    lua_pushlstring(L, error.data(), error.size());
    return 2;
}

int Decode(lua_State* L) {
    luaL_checkstring(L, 1);
    if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TSTRING);
    return DecodeImpl(L);
}

int Clear(lua_State* L) {
    PbContext& ctx = Context(L);
    if (lua_isnoneornil(L, 1)) {
        ctx.schema.Clear();
    } else {
        ctx.schema.Clear(luaL_checkstring(L, 1));
    }
    return 0;
}

int Enum(lua_State* L) {
    PbContext& ctx = Context(L);
    const PbEnum* e = ctx.schema.FindEnum(luaL_checkstring(L, 1));
    if (!e) return 0;
    // Tests the actual type, so the string "5" is looked up as a name and not as a number.
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const std::string* name = e->NameOf(static_cast<int32_t>(lua_tointeger(L, 2)));
        if (!name) return 0;
        lua_pushlstring(L, name->data(), name->size());
        return 1;
    }
    int32_t number = 0;
    if (!e->ValueOf(luaL_checkstring(L, 2), number)) return 0;
    lua_pushnumber(L, number);
    return 1;
}

int Option(lua_State* L) {
    PbOptions& o = Context(L).options;
    std::string_view name = luaL_checkstring(L, 1);
    bool known = true;
    if (name == "enum_as_name") {
        o.enumAsName = true;
    } else if (name == "enum_as_value") {
        o.enumAsName = false;
    } else if (name == "int64_as_number") {
        o.int64AsString = false;
    } else if (name == "int64_as_string") {
        o.int64AsString = true;
    } else if (name == "use_default_values") {
        o.useDefaultValues = true;
    } else if (name == "no_default_values") {
        o.useDefaultValues = false;
    } else {
        known = false;
    }
    lua_pushboolean(L, known);
    return 1;
}

}  // namespace
}  // namespace lua

extern "C" int luaopen_pb(lua_State* L) {
    // One context per state, kept in the registry so reopening the library keeps its schemas.
    lua_getfield(L, LUA_REGISTRYINDEX, lua::PB_REGISTRY);
    if (!lua_isuserdata(L, -1)) {
        lua_pop(L, 1);
        void* mem = lua_newuserdata(L, sizeof(lua::PbContext));
        // The object is constructed before the metatable is attached, so __gc cannot run on raw
        // memory.
        new (mem) lua::PbContext();
        lua_newtable(L);
        lua_pushcfunction(L, &lua::DestroyContext);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, lua::PB_REGISTRY);
    }
    int ctx = lua_gettop(L);
    static const luaL_Reg functions[] = {
        {"load", &lua::Load},     {"loadfile", &lua::LoadFile}, {"encode", &lua::Encode}, {"decode", &lua::Decode},
        {"clear", &lua::Clear},   {"enum", &lua::Enum},         {"option", &lua::Option}, {nullptr, nullptr}};
    lua_newtable(L);
    for (const luaL_Reg* f = functions; f->name; ++f) {
        // Each closure consumes its own copy of the context as upvalue 1; the original stays at
        // `ctx` until the end.
        lua_pushvalue(L, ctx);
        lua_pushcclosure(L, f->func, 1);
        lua_setfield(L, -2, f->name);
    }
    lua_remove(L, ctx);
    return 1;
}
