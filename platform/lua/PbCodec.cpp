/*
 * Converts between Lua tables and Protocol Buffers bytes, guided by a schema looked up at run
 * time. Encoding walks the schema's fields, takes each value from the table by name and writes it
 * to a PbWriter; nested messages and map entries get a writer of their own, because their length
 * precedes their bytes. Decoding reads tags from a PbReader and fills the table on top of the
 * stack, then adds defaults if the options ask for them. Both directions limit their recursion
 * depth and return false on failure, with the first error text kept in error_.
 */
#include "platform/lua/PbCodec.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace lua {

namespace {

// Gives the wire type of a single value. The encoder writes it into tags and the decoder compares
// it with the tag it read. Bool, enum and the variable-length integers take the default.
uint32_t WireOf(PbType t) {
    switch (t) {
        case PbType::Double:
        case PbType::Fixed64:
        case PbType::SFixed64: return PB_FIXED64;
        case PbType::Float:
        case PbType::Fixed32:
        case PbType::SFixed32: return PB_FIXED32;
        case PbType::String:
        case PbType::Bytes:
        case PbType::Message: return PB_LEN;
        case PbType::Group: return PB_SGROUP;
        default: return PB_VARINT;
    }
}

// These types accept decimal strings when encoding and can come back as strings when decoding,
// because a double holds every integer exactly only up to 2^53.
bool Is64Bit(PbType t) {
    return t == PbType::Int64 || t == PbType::UInt64 || t == PbType::SInt64 || t == PbType::Fixed64 ||
           t == PbType::SFixed64;
}

bool IsUnsigned(PbType t) { return t == PbType::UInt64 || t == PbType::Fixed64 || t == PbType::UInt32 || t == PbType::Fixed32; }

enum class IntRead { Ok, NotInteger, OutOfRange };

// Reads an integer argument: an integral number, or (64-bit fields) a decimal string.
IntRead ReadInteger(lua_State* L, int idx, PbType t, int64_t& s, uint64_t& u) {
    if (lua_type(L, idx) == LUA_TNUMBER) {
        double d = lua_tonumber(L, idx);
        // 3.0 passes and 1.5 does not. NaN and infinity must be stopped here, as casting them to
        // an integer is undefined.
        if (!std::isfinite(d) || d != std::trunc(d)) return IntRead::NotInteger;
        if (IsUnsigned(t)) {
            // The bound is 2^64 itself, compared with >=, because the largest uint64 value has no
            // exact double. The test must come before the cast, which is undefined for values that
            // do not fit.
            if (d < 0 || d >= 18446744073709551616.0) return IntRead::OutOfRange;
            u = static_cast<uint64_t>(d);
            s = static_cast<int64_t>(u);
        } else {
            if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return IntRead::OutOfRange;
            s = static_cast<int64_t>(d);
            u = static_cast<uint64_t>(s);
        }
        return IntRead::Ok;
    }
    if (lua_type(L, idx) != LUA_TSTRING || !Is64Bit(t)) return IntRead::NotInteger;
    const char* text = lua_tostring(L, idx);
    char* end = nullptr;
    // strtoull and strtoll set errno on overflow but do not clear it on success, so an old value
    // would look like an overflow.
    errno = 0;
    if (IsUnsigned(t)) {
        // strtoull accepts a minus sign and wraps the value: "-1" would become
        // 18446744073709551615.
        if (*text == '-') return IntRead::OutOfRange;
        u = std::strtoull(text, &end, 10);
        s = static_cast<int64_t>(u);
    } else {
        s = std::strtoll(text, &end, 10);
        u = static_cast<uint64_t>(s);
    }
    // "12x" stops at the x and an empty string consumes nothing, so both count as not an integer.
    // Overflow is judged only for text that is a number.
    if (end == text || *end != '\0') return IntRead::NotInteger;
    return errno == 0 ? IntRead::Ok : IntRead::OutOfRange;
}

// Narrows what ReadInteger has already fitted into 64 bits: 3000000000 passes for uint32 and fails
// for int32.
bool InRange(PbType t, int64_t s, uint64_t u) {
    switch (t) {
        case PbType::Int32:
        case PbType::SInt32:
        case PbType::SFixed32:
        case PbType::Enum: return s >= std::numeric_limits<int32_t>::min() && s <= std::numeric_limits<int32_t>::max();
        case PbType::UInt32:
        case PbType::Fixed32: return u <= std::numeric_limits<uint32_t>::max();
        default: return true;
    }
}

// Takes raw as a bit pattern and reads it as signed or unsigned: all bits set gives "-1" or
// "18446744073709551615". Pushed as a number, a large value is rounded, so 9007199254740993
// arrives as 9007199254740992.
void Push64(lua_State* L, bool asString, bool isUnsigned, uint64_t raw) {
    if (asString) {
        char buf[32];
        if (isUnsigned) {
            std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(raw));
        } else {
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(static_cast<int64_t>(raw)));
        }
        lua_pushstring(L, buf);
    } else if (isUnsigned) {
        lua_pushnumber(L, static_cast<lua_Number>(raw));
    } else {
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<int64_t>(raw)));
    }
}

}  // namespace

// Returns false so that callers can fail in one statement. The first text wins: the innermost
// failure names the exact field, and outer levels failing in turn cannot replace it.
bool PbCodec::Fail(const PbMessage& m, const PbField* f, const std::string& why) {
    if (error_.empty()) error_ = f ? "bad field '" + m.fullName + "." + f->name + "' (" + why + ")" : why;
    return false;
}

bool PbCodec::FailType(lua_State* L, const PbMessage& m, const PbField& f, int idx, const char* expected) {
    return Fail(m, &f, std::string(expected) + " expected, got " + luaL_typename(L, idx));
}

bool PbCodec::Encode(lua_State* L, const PbMessage& m, int idx, PbWriter& out) {
    error_.clear();
    // Later pushes shift what a negative index refers to, so it is made absolute: with 5 values on
    // the stack, -1 becomes 5.
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    return EncodeMessage(L, m, idx, out, 0);
}

// Writes the fields in schema order, so table keys unknown to the schema are ignored. Neither a
// tag nor a length is written for the message itself; callers add those for nested ones.
bool PbCodec::EncodeMessage(lua_State* L, const PbMessage& m, int idx, PbWriter& out, int depth) {
    if (depth > MAX_DEPTH) return Fail(m, nullptr, "message nesting too deep in '" + m.fullName + "'");
    if (!lua_checkstack(L, 8)) return Fail(m, nullptr, "stack overflow");
    for (const PbField& f : m.fields) {
        lua_pushlstring(L, f.name.data(), f.name.size());
        // A raw read runs no __index metamethod, so values inherited through a metatable are not
        // encoded.
        lua_rawget(L, idx);
        // Only nil counts as absent; false, 0 and an empty string are written.
        bool ok = lua_isnil(L, -1) || EncodeField(L, m, f, lua_gettop(L), out, depth);
        lua_pop(L, 1);
        if (!ok) return false;
    }
    return true;
}

// Picks the layout for one non-nil field: map, single value, packed list, or one tag per element.
// idx must be absolute, because elements are pushed above it.
bool PbCodec::EncodeField(lua_State* L, const PbMessage& m, const PbField& f, int idx, PbWriter& out, int depth) {
    if (f.type == PbType::Group) return Fail(m, &f, "groups are not supported");
    const PbMessage* entry = f.type == PbType::Message ? schema_.FindMessage(f.typeName) : nullptr;
    if (f.type == PbType::Message && !entry) return Fail(m, &f, "unknown type '" + f.typeName + "'");
    if (entry && entry->mapEntry) {
        if (!lua_istable(L, idx)) return FailType(L, m, f, idx, "table");
        return EncodeMap(L, m, f, *entry, idx, out, depth);
    }
    if (!f.repeated) {
        out.Tag(f.number, WireOf(f.type));
        return EncodeValue(L, m, f, idx, out, depth);
    }
    if (!lua_istable(L, idx)) return FailType(L, m, f, idx, "table");
    size_t n = lua_objlen(L, idx);
    if (f.packed) {
        // An empty packed list leaves no trace in the output and so decodes as an absent field.
        if (n == 0) return true;
        // The elements are collected first because their total length goes before them. Field 4
        // holding {1, 300} has the payload 01 AC 02 and is written as tag 22, length 03 and those
        // bytes, all in hex.
        PbWriter packed;
        for (size_t i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, static_cast<int>(i));
            bool ok = EncodeScalar(L, m, f, lua_gettop(L), packed);
            lua_pop(L, 1);
            if (!ok) return false;
        }
        out.Tag(f.number, PB_LEN);
        out.Bytes(packed.data());
        return true;
    }
    // The tag is repeated before each element. A nil within the counted length fails as a type
    // error and is not skipped.
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, idx, static_cast<int>(i));
        out.Tag(f.number, WireOf(f.type));
        bool ok = EncodeValue(L, m, f, lua_gettop(L), out, depth);
        lua_pop(L, 1);
        if (!ok) return false;
    }
    return true;
}

// A map travels as a repeated message with the key in field 1 and the value in field 2, so each
// pair becomes a length-prefixed item. Pairs come in lua_next order, which Lua leaves undefined,
// so equal tables may give different bytes.
bool PbCodec::EncodeMap(lua_State* L, const PbMessage& owner, const PbField& f, const PbMessage& entry, int idx,
                        PbWriter& out, int depth) {
    const PbField* keyField = entry.FieldByNumber(1);
    const PbField* valueField = entry.FieldByNumber(2);
    if (!keyField || !valueField) return Fail(owner, &f, "malformed map entry type");
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        int top = lua_gettop(L);
        PbWriter item;
        item.Tag(keyField->number, WireOf(keyField->type));
        // The key is at top - 1 and the value at top. Converting the key in place would confuse
        // the next lua_next, so EncodeScalar checks the Lua type before it asks for a string.
        bool ok = EncodeValue(L, entry, *keyField, top - 1, item, depth + 1);
        if (ok) {
            item.Tag(valueField->number, WireOf(valueField->type));
            ok = EncodeValue(L, entry, *valueField, top, item, depth + 1);
        }
        // The value goes and the key stays for the next lua_next; on failure the key is popped
        // too.
        lua_pop(L, 1);
        if (!ok) {
            lua_pop(L, 1);
            return false;
        }
        out.Tag(f.number, PB_LEN);
        out.Bytes(item.data());
    }
    return true;
}

// Writes the value alone, as the caller has already written its tag. After a failure that tag may
// remain in the output, so the bytes are usable only when Encode returns true.
bool PbCodec::EncodeValue(lua_State* L, const PbMessage& m, const PbField& f, int idx, PbWriter& out, int depth) {
    if (f.type == PbType::Message) {
        const PbMessage* sub = schema_.FindMessage(f.typeName);
        if (!sub) return Fail(m, &f, "unknown type '" + f.typeName + "'");
        if (!lua_istable(L, idx)) return FailType(L, m, f, idx, "table");
        PbWriter nested;
        if (!EncodeMessage(L, *sub, idx, nested, depth + 1)) return false;
        out.Bytes(nested.data());
        return true;
    }
    return EncodeScalar(L, m, f, idx, out);
}

// Strings, bools and floating-point values must have the matching Lua type; nothing is converted.
// The other types, including enums given as numbers, go on to the integer path after this switch.
bool PbCodec::EncodeScalar(lua_State* L, const PbMessage& m, const PbField& f, int idx, PbWriter& out) {
    switch (f.type) {
        case PbType::String:
        case PbType::Bytes: {
            if (lua_type(L, idx) != LUA_TSTRING) return FailType(L, m, f, idx, "string");
            size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            out.Bytes(std::string_view(s, len));
            return true;
        }
        case PbType::Bool:
            if (lua_type(L, idx) != LUA_TBOOLEAN) return FailType(L, m, f, idx, "boolean");
            out.Varint(lua_toboolean(L, idx) ? 1 : 0);
            return true;
        case PbType::Double:
        case PbType::Float: {
            if (lua_type(L, idx) != LUA_TNUMBER) return FailType(L, m, f, idx, "number");
            double d = lua_tonumber(L, idx);
            if (f.type == PbType::Double) {
                uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                out.Fixed64(bits);
            } else {
                // Narrowing rounds to the nearest float: 0.1 is read back as 0.10000000149011612.
                float fl = static_cast<float>(d);
                uint32_t bits;
                std::memcpy(&bits, &fl, sizeof bits);
                out.Fixed32(bits);
            }
            return true;
        }
        case PbType::Enum:
            // A name must be listed in the schema, while an enum given as a number only has to fit
            // in 32 bits.
            if (lua_type(L, idx) == LUA_TSTRING) {
                const PbEnum* e = schema_.FindEnum(f.typeName);
                int32_t number = 0;
                if (!e || !e->ValueOf(lua_tostring(L, idx), number)) {
                    return Fail(m, &f, std::string("unknown enum name '") + lua_tostring(L, idx) + "'");
                }
                out.Varint(static_cast<uint64_t>(static_cast<int64_t>(number)));
                return true;
            }
            break;
        default: break;
    }
    int64_t s = 0;
    uint64_t u = 0;
    IntRead read = ReadInteger(L, idx, f.type, s, u);
    if (read == IntRead::NotInteger) {
        return FailType(L, m, f, idx, Is64Bit(f.type) ? "integer or decimal string" : "integer");
    }
    if (read == IntRead::OutOfRange || !InRange(f.type, s, u)) return Fail(m, &f, "integer out of range");
    // s and u hold the same 64 bits, and each encoding takes the view it needs. For -1, sint32
    // writes the ZigZag value 1 in one byte, sfixed32 keeps the low four bytes, and int32 writes
    // the sign-extended value as a ten-byte varint.
    switch (f.type) {
        case PbType::SInt32:
        case PbType::SInt64: out.Varint(ZigZag(s)); break;
        case PbType::Fixed32:
        case PbType::SFixed32: out.Fixed32(static_cast<uint32_t>(u)); break;
        case PbType::Fixed64:
        case PbType::SFixed64: out.Fixed64(u); break;
        case PbType::UInt32:
        case PbType::UInt64: out.Varint(u); break;
        default: out.Varint(static_cast<uint64_t>(s)); break;  // int32/int64/enum: sign-extended
    }
    return true;
}

// The caller pushes the target table first, and it is on top again on success. After a failure it
// may be partly filled, with extra values left above it.
bool PbCodec::Decode(lua_State* L, const PbMessage& m, std::string_view data) {
    error_.clear();
    return DecodeMessage(L, m, data, 0);
}

bool PbCodec::DecodeMessage(lua_State* L, const PbMessage& m, std::string_view data, int depth) {
    if (depth > MAX_DEPTH) return Fail(m, nullptr, "message nesting too deep in '" + m.fullName + "'");
    if (!lua_checkstack(L, 8)) return Fail(m, nullptr, "stack overflow");
    PbReader r(data);
    while (!r.AtEnd()) {
        uint32_t number, wire;
        size_t at = r.Position();
        if (!r.Tag(number, wire)) return Fail(m, nullptr, "invalid tag at byte " + std::to_string(at) + " of '" + m.fullName + "'");
        const PbField* f = m.FieldByNumber(number);
        // Repeated scalars are accepted packed or unpacked, whichever the schema declares, as the
        // format requires of parsers. A field with any other wire type is skipped like an unknown
        // one.
        bool known = f && f->type != PbType::Group &&
                     (wire == WireOf(f->type) || (wire == PB_LEN && f->repeated && IsPackable(f->type)));
        bool ok = known ? DecodeField(L, m, *f, wire, r, depth) : r.Skip(wire);
        if (!ok) {
            // If nothing deeper has set a text, the place of the failed field is reported, counted
            // from the start of this message's own bytes.
            return Fail(m, nullptr, error_.empty() ? "truncated or invalid bytes at byte " + std::to_string(at) + " of '" +
                                                         m.fullName + "'"
                                                   : error_);
        }
    }
    if (options_.useDefaultValues) FillDefaults(L, m);
    return true;
}

namespace {
// Pushes table[name], creating it as an empty table first when it is not one yet.
void PushFieldTable(lua_State* L, int table, const std::string& name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, table);
    // An existing table is reused, so later occurrences of the field add to it.
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlstring(L, name.data(), name.size());
    // lua_rawset consumes this copy, and the original stays on top for the caller.
    lua_pushvalue(L, -2);
    lua_rawset(L, table);
}
}  // namespace

// Reads one field whose tag is already consumed and stores it in the table on top of the stack. On
// success the stack is back at its earlier height.
bool PbCodec::DecodeField(lua_State* L, const PbMessage& m, const PbField& f, uint32_t wire, PbReader& r, int depth) {
    int table = lua_gettop(L);
    const PbMessage* sub = f.type == PbType::Message ? schema_.FindMessage(f.typeName) : nullptr;
    if (f.type == PbType::Message && !sub) return Fail(m, &f, "unknown type '" + f.typeName + "'");
    if (sub && sub->mapEntry) {
        std::string_view bytes;
        if (!r.Bytes(bytes)) return false;
        const PbField* keyField = sub->FieldByNumber(1);
        const PbField* valueField = sub->FieldByNumber(2);
        if (!keyField || !valueField) return Fail(m, &f, "malformed map entry type");
        PushFieldTable(L, table, f.name);
        // The entry decodes into a scratch table; its key and value then move into the map.
        lua_newtable(L);
        // An entry may leave out a key or value that equals its default, so defaults are switched
        // on here whatever the caller chose: a map<string, int32> entry with only the key "a"
        // gives a = 0. Options belong to a codec, hence the second one, whose error is copied
        // back.
        PbOptions entryOptions = options_;
        entryOptions.useDefaultValues = true;
        PbCodec entryCodec(schema_, entryOptions);
        if (!entryCodec.DecodeMessage(L, *sub, bytes, depth + 1)) {
            error_ = entryCodec.error();
            lua_settop(L, table);
            return false;
        }
        lua_getfield(L, -1, keyField->name.c_str());
        lua_getfield(L, -2, valueField->name.c_str());
        // A NaN key cannot index a table (lua_rawset would raise through this frame).
        if (lua_type(L, -2) == LUA_TNUMBER && std::isnan(lua_tonumber(L, -2))) {
            lua_settop(L, table);
            return Fail(m, &f, "map key is NaN");
        }
        // The stack holds map, scratch table, key and value, so -4 is the map. A nil key would
        // raise an error as well. For a key seen twice the last value stays.
        if (!lua_isnil(L, -2)) lua_rawset(L, -4);
        lua_settop(L, table);
        return true;
    }
    if (f.repeated) {
        PushFieldTable(L, table, f.name);
        int list = lua_gettop(L);
        // Counting on from the present length joins elements from several occurrences in one list:
        // with 2 stored, the next goes to index 3.
        int n = static_cast<int>(lua_objlen(L, list));
        if (wire == PB_LEN && IsPackable(f.type)) {
            std::string_view bytes;
            if (!r.Bytes(bytes)) return false;
            PbReader packed(bytes);
            while (!packed.AtEnd()) {
                // Packed elements carry no tags, so their wire type is taken from the schema.
                if (!PushValue(L, f, WireOf(f.type), packed, depth)) return false;
                lua_rawseti(L, list, ++n);
            }
        } else {
            if (!PushValue(L, f, wire, r, depth)) return false;
            lua_rawseti(L, list, ++n);
        }
        lua_settop(L, table);
        return true;
    }
    if (sub) {
        // A message seen twice merges into the first.
        std::string_view bytes;
        if (!r.Bytes(bytes)) return false;
        lua_pushlstring(L, f.name.data(), f.name.size());
        lua_rawget(L, table);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
        }
        // Decoding into the table already there overwrites single fields and appends to repeated
        // ones.
        if (!DecodeMessage(L, *sub, bytes, depth + 1)) return false;
        lua_pushlstring(L, f.name.data(), f.name.size());
        lua_insert(L, -2);
        lua_rawset(L, table);
        return true;
    }
    // The name goes first because lua_rawset expects the key below the value. A field seen twice
    // keeps its last value.
    lua_pushlstring(L, f.name.data(), f.name.size());
    if (!PushValue(L, f, wire, r, depth)) return false;
    lua_rawset(L, table);
    return true;
}

// Pushes exactly one value on success. Varint and fixed values go to PushScalar as raw bits;
// length-delimited ones become a message table or a string copied byte for byte.
bool PbCodec::PushValue(lua_State* L, const PbField& f, uint32_t wire, PbReader& r, int depth) {
    switch (wire) {
        case PB_VARINT: {
            uint64_t v;
            return r.Varint(v) && PushScalar(L, f, v);
        }
        case PB_FIXED64: {
            uint64_t v;
            return r.Fixed64(v) && PushScalar(L, f, v);
        }
        case PB_FIXED32: {
            uint32_t v;
            return r.Fixed32(v) && PushScalar(L, f, v);
        }
        case PB_LEN: {
            std::string_view bytes;
            if (!r.Bytes(bytes)) return false;
            if (f.type == PbType::Message) {
                const PbMessage* sub = schema_.FindMessage(f.typeName);
                if (!sub) return false;
                lua_newtable(L);
                return DecodeMessage(L, *sub, bytes, depth + 1);
            }
            lua_pushlstring(L, bytes.data(), bytes.size());
            return true;
        }
        default: return false;
    }
}

bool PbCodec::PushScalar(lua_State* L, const PbField& f, uint64_t raw) {
    switch (f.type) {
        case PbType::Double: {
            double d;
            std::memcpy(&d, &raw, sizeof d);
            lua_pushnumber(L, d);
            return true;
        }
        case PbType::Float: {
            uint32_t bits = static_cast<uint32_t>(raw);
            float fl;
            std::memcpy(&fl, &bits, sizeof fl);
            lua_pushnumber(L, fl);
            return true;
        }
        case PbType::Bool: lua_pushboolean(L, raw != 0); return true;
        case PbType::Int32:
        // Only the low 32 bits count: an int32 of -1 arrives as a varint with all 64 bits set, is
        // cut to 0xFFFFFFFF and reads as -1 again.
        case PbType::SFixed32: lua_pushnumber(L, static_cast<int32_t>(static_cast<uint32_t>(raw))); return true;
        case PbType::UInt32:
        case PbType::Fixed32: lua_pushnumber(L, static_cast<uint32_t>(raw)); return true;
        // ZigZag keeps the sign in the lowest bit: raw 1 gives -1, 2 gives 1 and 3 gives -2.
        case PbType::SInt32: lua_pushnumber(L, static_cast<int32_t>(UnZigZag(static_cast<uint32_t>(raw)))); return true;
        case PbType::SInt64: Push64(L, options_.int64AsString, false, static_cast<uint64_t>(UnZigZag(raw))); return true;
        case PbType::Int64:
        case PbType::SFixed64: Push64(L, options_.int64AsString, false, raw); return true;
        case PbType::UInt64:
        case PbType::Fixed64: Push64(L, options_.int64AsString, true, raw); return true;
        case PbType::Enum: {
            int32_t number = static_cast<int32_t>(static_cast<uint32_t>(raw));
            const PbEnum* e = options_.enumAsName ? schema_.FindEnum(f.typeName) : nullptr;
            const std::string* name = e ? e->NameOf(number) : nullptr;
            // A number the enum does not list is still passed on as a number, so scripts that ask
            // for names must be ready for both.
            if (name) {
                lua_pushlstring(L, name->data(), name->size());
            } else {
                lua_pushnumber(L, number);
            }
            return true;
        }
        default: return false;
    }
}

// Pushes the value for an absent field, in the Lua type a decoded value would have under the same
// options.
void PbCodec::PushDefault(lua_State* L, const PbField& f) {
    const std::string& text = f.defaultValue;
    switch (f.type) {
        case PbType::String:
        case PbType::Bytes: lua_pushlstring(L, text.data(), text.size()); return;
        case PbType::Bool: lua_pushboolean(L, text == "true"); return;
        case PbType::Enum: {
            const PbEnum* e = schema_.FindEnum(f.typeName);
            if (f.hasDefault && e) {
                int32_t number = 0;
                if (e->ValueOf(text, number)) {
                    if (options_.enumAsName) {
                        lua_pushlstring(L, text.data(), text.size());
                    } else {
                        lua_pushnumber(L, number);
                    }
                    return;
                }
            }
            // Without a usable declared default the first listed value is taken, as Protocol
            // Buffers defines it; if the enum is unknown or empty, 0 is used.
            if (e && !e->values.empty()) {
                if (options_.enumAsName) {
                    lua_pushstring(L, e->values.front().first.c_str());
                } else {
                    lua_pushnumber(L, e->values.front().second);
                }
                return;
            }
            lua_pushnumber(L, 0);
            return;
        }
        default: {
            // strtod also reads "inf" and "nan", which floating-point defaults may contain.
            double d = f.hasDefault ? std::strtod(text.c_str(), nullptr) : 0;
            if (Is64Bit(f.type) && options_.int64AsString) {
                // The text is passed on unparsed, so a default such as 9007199254740993 keeps its
                // last digit.
                lua_pushstring(L, f.hasDefault ? text.c_str() : "0");
            } else {
                lua_pushnumber(L, d);
            }
        }
    }
}

// Expects the message table on top of the stack and leaves it there. Absent repeated and message
// fields stay nil, so scripts must test them before use.
void PbCodec::FillDefaults(lua_State* L, const PbMessage& m) {
    int table = lua_gettop(L);
    for (const PbField& f : m.fields) {
        // Members of a oneof (and proto3 optional fields) keep their absence visible.
        if (f.repeated || f.inOneof || f.type == PbType::Message || f.type == PbType::Group) continue;
        lua_pushlstring(L, f.name.data(), f.name.size());
        lua_rawget(L, table);
        // A decoded false or 0 is not nil, so values that were present are kept.
        bool absent = lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!absent) continue;
        lua_pushlstring(L, f.name.data(), f.name.size());
        PushDefault(L, f);
        lua_rawset(L, table);
    }
}

}  // namespace lua
