/*
 * Exercises the Lua pb module against a compiled descriptor set: round trips, exact wire bytes,
 * defaults, options, enum lookup, and rejection of bad tables and bad bytes. SetUp reads the
 * descriptor file, hands it to Lua as the global DESC and loads it, so the types are known before
 * each test body starts. Encoding reports bad input by raising an error, which lands in errors;
 * decoding and loading report it through extra return values, which the scripts pick out. The last
 * test builds its own schema by hand from small wire-format helpers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/lua/tests/LuaFixture.h"

namespace {

using engine::Value;

std::string ReadDescriptorSet() {
    // Binary mode keeps the bytes untranslated. If the file can't be opened the result is an empty
    // string, which SetUp turns into a failure.
    std::ifstream in(MARLIN_PB_TEST_DESC, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class PbTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        desc = ReadDescriptorSet();
        ASSERT_FALSE(desc.empty());
        // The set is pushed as bytes rather than pasted into script source, where quotes and
        // control bytes would need escaping. lua_setglobal pops the pushed value again.
        state.Push(Value(engine::Bytes{desc}));
        lua_setglobal(state.L(), "DESC");
        // pb.load returns a success flag and a position, which must equal the whole length, so no
        // trailing bytes were left unread. pb is assigned as a global because each Eval is its own
        // chunk.
        ASSERT_EQ(Eval("pb = require 'pb'; local ok, n = pb.load(DESC); return ok and n == #DESC"), Value(true));
    }

    // Hex of a Lua expression's string value.
    std::string Hex(const std::string& expr) {
        Value v = Eval("return " + expr);
        std::string out;
        char buf[4];
        // The unsigned type matters: a negative char would be widened with its sign, and byte 0xff
        // would print as ffffffff instead of ff.
        for (unsigned char c : v.AsBytesOrString()) {
            std::snprintf(buf, sizeof buf, "%02x", c);
            out += buf;
        }
        return out;
    }

    std::string desc;
};

TEST_F(PbTest, EveryFieldKindRoundTrips) {
    // The values sit at awkward edges: 4294967295 is the largest unsigned 32-bit number, 2^53 ends
    // the range where doubles hold each integer exactly, and avatar contains a zero byte. same
    // walks the keys of the original table, so defaults that decoding adds to back are not
    // mismatches, while a lost field fails with its path.
    Eval(R"(
        player = {
          uid = -1234567890123, name = "hero", job = "MAGE", scores = {1, -2, 300000},
          items = {{id = 1, name = "sword", count = 2}, {id = 2, name = "shield", count = 4294967295}},
          attrs = {str = 10, dex = -3}, pos = {x = -5, y = 6, zone = "town", path = {1, 2}, loose = {9, 8}, kind = "FIRST"},
          avatar = "\0\255\1", online = true, rate = 0.125, speed = 1.5, delta = -77, big_delta = -4000000000,
          f32 = 4000000000, f64 = 2^52, sf32 = -5, sf64 = -2^40, gold = 2^53, email = "a@b",
          bag = {[7] = {id = 7, name = "gem", count = 1}}, tags = {{label = "x"}, {label = "y"}}, titles = {"a", "b"},
        }
        data = pb.encode("game.Player", player)
        back = pb.decode("game.Player", data)
        local function same(a, b, path)
          if type(a) ~= type(b) then error(path .. ": " .. tostring(a) .. " vs " .. tostring(b)) end
          if type(a) ~= "table" then
            if a ~= b then error(path .. ": " .. tostring(a) .. " vs " .. tostring(b)) end
            return
          end
          for k, v in pairs(a) do same(v, b[k], path .. "." .. tostring(k)) end
        end
        same(player, back, "player")
    )");
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front().message;
    EXPECT_EQ(Eval("return back.phone"), Value());  // the other oneof member stays absent
}

TEST_F(PbTest, EncodingMatchesTheWireFormat) {
    // Each tag is field number * 8 + wire type. For id = 150, 08 is field 1 as a varint, and 150 =
    // 128 + 22 becomes 96 (22 with the continuation bit) then 01. A negative id is sign-extended
    // to 64 bits and needs ten bytes. delta = -1 is zigzag-coded, giving 1, and big_delta = 1
    // gives 2.
    struct Case {
        const char* expr;
        const char* hex;
    } cases[] = {
        {"pb.encode('game.Item', {id = 150})", "089601"},
        {"pb.encode('game.Item', {id = -1})", "08ffffffffffffffffff01"},
        {"pb.encode('game.Item', {name = 'ab'})", "12026162"},
        {"pb.encode('game.Player', {scores = {1, 2, 3}})", "2203010203"},  // proto3 packs
        {"pb.encode('common.Position', {path = {1, 2}})", "22020102"},      // [packed = true]
        {"pb.encode('common.Position', {loose = {1, 2}})", "28012802"},     // proto2 does not
        {"pb.encode('game.Player', {delta = -1, big_delta = 1})", "60016802"},
        {"pb.encode('game.Player', {job = 'WARRIOR'})", "1801"},
        {"pb.encode('game.Player', {job = 2})", "1802"},
        {"pb.encode('game.Player', {f32 = 1})", "7501000000"},
        {"pb.encode('game.Player', {online = false})", "4800"},
        {"pb.encode('game.Player', {uid = '9007199254740993'})", "088180808080808010"},
    };
    // Two cases need care. online = false is still written as 4800, because a value set in the
    // table counts as present. The uid is passed as a string because 9007199254740993 is 2^53 + 1,
    // which a double can't hold.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.expr), c.hex) << c.expr;
}

TEST_F(PbTest, DecoderAcceptsPackedAndUnpackedAlike) {
    // The doubled backslashes leave Lua to turn \32 into byte 32: field 4, wire type 0. The two
    // elements arrive separately although the encoder packs this field.
    EXPECT_EQ(Eval("local t = pb.decode('game.Player', '\\32\\1\\32\\2'); return #t.scores == 2 and t.scores[2] == 2"),
              Value(true));
    // The reverse case: byte 42 is field 5 with wire type 2, followed by length 2 and the elements
    // 5 and 6, so the sum is 11.
    EXPECT_EQ(Eval("local t = pb.decode('common.Position', '\\42\\2\\5\\6'); return t.loose[1] + t.loose[2]"), Value(11));
}

TEST_F(PbTest, DefaultsAndOptions) {
    // Decoding empty input leaves just defaults: x is 7, y is 0, zone is "start" and kind is
    // "SECOND", joined without separators.
    EXPECT_EQ(Eval("local p = pb.decode('common.Position', ''); return p.x .. p.y .. p.zone .. p.kind"),
              Value("70startSECOND"));
    // Absent scalars get their zero value, and an enum gets its zero name, but absent repeated and
    // message fields stay nil, so scripts must check before indexing them.
    EXPECT_EQ(Eval("local p = pb.decode('game.Player', ''); return p.name == '' and p.job == 'JOB_NONE' and p.online == false "
                   "and p.scores == nil and p.pos == nil"),
              Value(true));
    // Options add up from here on, as nothing in this test switches one back. The later checks
    // read fields that were explicitly encoded, so missing defaults don't affect them.
    EXPECT_EQ(Eval("pb.option('no_default_values'); local p = pb.decode('common.Position', ''); return next(p) == nil"),
              Value(true));
    EXPECT_EQ(Eval("pb.option('enum_as_value'); return pb.decode('game.Player', pb.encode('game.Player', {job = 'MAGE'})).job"),
              Value(2));
    // The number is -(2^53 + 1). As a double it would lose its last digit, so the exact string
    // shows that no rounding happened on the way in or out.
    EXPECT_EQ(Eval("pb.option('int64_as_string'); return pb.decode('game.Player', pb.encode('game.Player', {uid = '-9007199254740993'})).uid"),
              Value("-9007199254740993"));
    EXPECT_EQ(Eval("return pb.option('no_such_option')"), Value(false));
}

TEST_F(PbTest, EnumLookupBothWays) {
    EXPECT_EQ(Eval("return pb.enum('game.Job', 'MAGE')"), Value(2));
    // The second argument's type picks the direction: a name gives its number and a number gives
    // its name.
    EXPECT_EQ(Eval("return pb.enum('game.Job', 1)"), Value("WARRIOR"));
    // A leading dot is accepted in a full type name, and a nested enum is reached through its
    // message. Unknown values and unknown types give nil, not an error.
    EXPECT_EQ(Eval("return pb.enum('.common.Position.Kind', 'SECOND')"), Value(2));
    EXPECT_EQ(Eval("return pb.enum('game.Job', 99)"), Value());
    EXPECT_EQ(Eval("return pb.enum('game.Nope', 1)"), Value());
}

TEST_F(PbTest, BadTablesRaiseErrorsNamingTheField) {
    // The range cases lie just past the edge: 2^31 is one above the largest signed 32-bit value,
    // and count is unsigned, so -1 is too small. For a nested table the message names the inner
    // type's field, game.Item.name, not the path from the player.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"pb.encode('game.Item', {id = 'x'})", "bad field 'game.Item.id' (integer expected, got string)"},
        {"pb.encode('game.Item', {id = 1.5})", "bad field 'game.Item.id' (integer expected, got number)"},
        {"pb.encode('game.Item', {id = 2^31})", "bad field 'game.Item.id' (integer out of range)"},
        {"pb.encode('game.Item', {count = -1})", "bad field 'game.Item.count' (integer out of range)"},
        {"pb.encode('game.Player', {job = 'KNIGHT'})", "unknown enum name 'KNIGHT'"},
        {"pb.encode('game.Player', {scores = 5})", "bad field 'game.Player.scores' (table expected, got number)"},
        {"pb.encode('game.Player', {items = {{name = 5}}})", "bad field 'game.Item.name' (string expected, got number)"},
        {"pb.encode('game.Player', {online = 1})", "bad field 'game.Player.online' (boolean expected, got number)"},
        {"pb.encode('game.Nope', {})", "unknown type 'game.Nope'"},
        {"pb.encode('game.Item', 5)", "bad argument #2"},
    };
    for (const auto& c : cases) {
        // Clearing first lets the size check below prove that this case alone raised exactly one
        // error.
        errors.clear();
        EXPECT_FALSE(state.DoString(c.code));
        ASSERT_EQ(errors.size(), 1u) << c.code;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.code << " -> " << errors[0].message;
    }
    // Builds a chain of 201 nodes, the head plus 200 links. It is stored in the global deep
    // because the next DoString is a separate chunk and can't see the local n.
    Eval("local n = {value = 1}; local c = n; for i = 1, 200 do c.next = {value = i}; c = c.next end; deep = n");
    errors.clear();
    EXPECT_FALSE(state.DoString("pb.encode('game.Node', deep)"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("too deep"), std::string::npos);
}

// Malformed input must come back as nil and a string. A raised error would fail the surrounding
// Eval. The garbage loop uses a fixed seed, so its 3000 messages of 1 to 40 bytes are the same on
// each run.
TEST_F(PbTest, HostileBytesGiveNilAndAMessage) {
    // valid stays global for the prefix loop further down, which cuts it at each length from 0 to
    // one byte short. Some cuts fall between fields and still decode, so the loop demands just one
    // failure or more.
    Eval(R"(
        valid = pb.encode("game.Player", {uid = 5, name = "n", items = {{id = 1}}, attrs = {a = 1}, scores = {1, 2}})
        deep = ""
        for i = 1, 150 do deep = "\18" .. string.char(#deep) .. deep if #deep > 120 then break end end
    )");
    // Traced by hand, '\18\5ab' is field 2 with a declared length of 5 but two bytes left, and
    // '\15' is 1 * 8 + 7, a wire type that does not exist.
    struct Case {
        const char* data;
        const char* fragment;
    } cases[] = {
        {"'\\8'", "truncated"},                                         // varint cut off
        {"'\\8\\255\\255\\255\\255\\255\\255\\255\\255\\255\\255\\1'", "truncated"},  // 11-byte varint
        {"'\\18\\5ab'", "truncated"},                                   // length past the end
        {"'\\0'", "invalid tag"},                                        // field number 0
        {"'\\15'", "invalid tag"},                                       // wire type 7
        {"'\\42\\3\\8'", "truncated"},                                  // nested item cut off
    };
    for (const auto& c : cases) {
        // If the bytes were wrongly accepted, the expression would give false instead of a
        // message, and the IsString check would catch it.
        std::string code = std::string("local t, err = pb.decode('game.Player', ") + c.data + "); return t == nil and err";
        Value err = Eval(code);
        EXPECT_TRUE(err.IsString()) << c.data;
        EXPECT_NE(err.AsString().find(c.fragment), std::string::npos) << c.data << " -> " << err.AsString();
    }
    // Every prefix of a valid message either decodes or fails cleanly.
    EXPECT_EQ(Eval(R"(
        local fails = 0
        for n = 0, #valid - 1 do
          local t, err = pb.decode("game.Player", valid:sub(1, n))
          if t == nil then assert(type(err) == "string"); fails = fails + 1 end
        end
        return fails > 0
    )"),
              Value(true));
    // Pseudo-random garbage never crashes.
    EXPECT_EQ(Eval(R"(
        local seed, ok = 12345, 0
        for i = 1, 3000 do
          local bytes = {}
          for j = 1, (i % 40) + 1 do
            seed = (seed * 1103515245 + 12345) % 2147483648
            bytes[j] = string.char(seed % 256)
          end
          local t = pb.decode("game.Player", table.concat(bytes))
          if t then ok = ok + 1 end
        end
        return true
    )"),
              Value(true));
    // An unknown type is returned as an error value here, whereas pb.encode raises for the same
    // mistake.
    EXPECT_EQ(Eval("local t, err = pb.decode('game.Nope', ''); return err"), Value("unknown type 'game.Nope'"));
}

TEST_F(PbTest, DeeplyNestedMessagesStopAtTheLimit) {
    // Node{next = Node{next = ...}} 300 levels deep, built from the inside out.
    std::string bytes;
    // Each pass wraps the bytes so far in a tag (0x12 is field 2, length-delimited) and their
    // length. The first pass gives 12 00, the second 12 02 12 00. After 64 passes there are 128
    // bytes, so the next length needs two bytes, 80 01, which is why the length is written as a
    // varint.
    for (int i = 0; i < 300; ++i) {
        std::string prefix(1, '\x12');
        uint64_t len = bytes.size();
        while (len >= 0x80) {
            prefix.push_back(static_cast<char>((len & 0x7F) | 0x80));
            len >>= 7;
        }
        prefix.push_back(static_cast<char>(len));
        bytes.insert(0, prefix);
    }
    state.Push(Value(engine::Bytes{bytes}));
    lua_setglobal(state.L(), "NESTED");
    Value err = Eval("local t, err = pb.decode('game.Node', NESTED); return err");
    EXPECT_NE(err.AsString().find("too deep"), std::string::npos) << err.AsString();
}

TEST_F(PbTest, BadDescriptorSetsChangeNothing) {
    // Byte 10 opens field 1 as length-delimited, but 200 has its continuation bit set and nothing
    // follows, so the length is incomplete. Failure returns a position and a message after the
    // flag.
    EXPECT_EQ(Eval("local ok, pos, msg = pb.load('\\10\\200'); return (not ok) and type(pos) == 'number' and msg"),
              Value("invalid descriptor set: invalid field"));
    // Loads the set cut at each seventh length. The results are ignored, since some cuts may be
    // well formed; what counts is that game.Item still encodes to the same two bytes.
    EXPECT_EQ(Eval(R"(
        for n = 1, #DESC - 1, 7 do
          local ok = pb.load(DESC:sub(1, n))
        end
        return pb.encode('game.Item', {id = 1}) == '\8\1'
    )"),
              Value(true));
}

TEST_F(PbTest, ClearForgetsTypes) {
    // Clearing one name removes that type alone: game.Player still decodes, even though its items
    // field holds game.Item messages. Without a name, the second clear drops game.Player too.
    EXPECT_EQ(Eval("pb.clear('game.Item'); local t, err = pb.decode('game.Item', ''); return err"),
              Value("unknown type 'game.Item'"));
    EXPECT_EQ(Eval("return pb.decode('game.Player', '') ~= nil"), Value(true));
    EXPECT_EQ(Eval("pb.clear(); return pb.decode('game.Player', '')"), Value());
}

TEST_F(PbTest, LoadFileReadsThroughTheFileReader) {
    std::vector<std::string> asked;
    // The reader answers from the descriptor already in memory and gives nullopt for other names,
    // which loadfile turns into its "cannot open" message.
    state.SetFileReader([&](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (name == "proto/game.pb") return desc;
        return std::nullopt;
    });
    // Clearing first matters: the types from SetUp would otherwise let the decode below succeed
    // even if loadfile had registered nothing.
    EXPECT_EQ(Eval("pb.clear(); return pb.loadfile('proto/game.pb')"), Value(true));
    EXPECT_EQ(Eval("return pb.decode('game.Item', '\\8\\3').id"), Value(3));
    EXPECT_EQ(Eval("local ok, pos, msg = pb.loadfile('missing.pb'); return msg"), Value("cannot open missing.pb"));
    EXPECT_EQ(asked, (std::vector<std::string>{"proto/game.pb", "missing.pb"}));
}

}  // namespace

namespace {

// Just enough of the protobuf wire format to hand-build a descriptor set no .proto file can
// express (a map keyed by a double).
std::string Varint(uint64_t v) {
    // Emits seven bits at a time, lowest first, with the high bit set while more follow: 150
    // becomes 96 01. The final push sits outside the loop so that 0 still yields one byte.
    std::string out;
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
    return out;
}
// Wire type 2: tag, byte count, then the bytes, so Len(2, "t") is 12 01 74. Nested messages use it
// too, since they are encoded as bytes.
std::string Len(int field, const std::string& bytes) { return Varint(static_cast<uint64_t>(field) << 3 | 2) + Varint(bytes.size()) + bytes; }
// Wire type 0: tag and value are both varints, so Int(3, 1) is 18 01.
std::string Int(int field, uint64_t v) { return Varint(static_cast<uint64_t>(field) << 3) + Varint(v); }

// Works from the inside out, because each enclosing message needs the finished bytes of its parts
// to write their length. In a field description, 3 is the field's number, 4 its label and 5 its
// type.
std::string DoubleKeyedMapSchema() {
    std::string key = Len(1, "key") + Int(3, 1) + Int(4, 1) + Int(5, 1);        // double
    std::string value = Len(1, "value") + Int(3, 2) + Int(4, 1) + Int(5, 9);    // string
    // A map is described as a repeated field of a nested entry message with a key and a value. The
    // final option, map_entry = true, is what makes it a map rather than an ordinary list.
    std::string entry = Len(1, "MEntry") + Len(2, key) + Len(2, value) + Len(7, Int(7, 1));
    // Label 3 means repeated and type 11 means message, so the type name must match package t,
    // message M and the entry name above.
    std::string field = Len(1, "m") + Int(3, 1) + Int(4, 3) + Int(5, 11) + Len(6, ".t.M.MEntry");
    std::string message = Len(1, "M") + Len(2, field) + Len(3, entry);
    std::string file = Len(1, "hostile.proto") + Len(2, "t") + Len(4, message) + Len(12, "proto3");
    return Len(1, file);
}

}  // namespace

// Lua raises an error when NaN is used as a table key, so the decoder has to refuse the entry
// before storing it. pcall separates the two outcomes: true followed by nil and a message means a
// normal return, false would mean a raise.
TEST_F(PbTest, MapWithANaNKeyDecodesToNilAndAnError) {
    state.Push(Value(engine::Bytes{DoubleKeyedMapSchema()}));
    lua_setglobal(state.L(), "HOSTILE");
    ASSERT_EQ(Eval("return (pb.load(HOSTILE))"), Value(true));
    // One entry: key = NaN (fixed64 0x7FF8000000000000), value = "x".
    Eval(R"(
        local entry = "\9\0\0\0\0\0\0\248\127\18\1x"
        local okNaN, valueNaN, errNaN = pcall(pb.decode, "t.M", "\10" .. string.char(#entry) .. entry)
        nanResult = {okNaN, valueNaN == nil, tostring(errNaN)}
        local one = "\9\0\0\0\0\0\0\240\63\18\1y"
        local decoded = pb.decode("t.M", "\10" .. string.char(#one) .. one)
        oneResult = decoded.m[1]
    )");
    EXPECT_TRUE(errors.empty()) << errors.front().message;
    EXPECT_EQ(Eval("return nanResult[1]"), Value(true)) << "no Lua error raised";
    EXPECT_EQ(Eval("return nanResult[2]"), Value(true));
    EXPECT_NE(Eval("return nanResult[3]").AsString().find("NaN"), std::string::npos) << Eval("return nanResult[3]").AsString();
    // The same layout with a key of 1.0 (its last two bytes are 240 and 63) decodes normally, so
    // it is the NaN that is refused, not double keys in general.
    EXPECT_EQ(Eval("return oneResult"), Value("y"));
}
