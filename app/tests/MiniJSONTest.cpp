/*
 * Pins down the exact text MiniJSON writes, the text it accepts, and how it reports failure.
 * Encoding gives an empty result when a value cannot be written; decoding gives a null Value and
 * leaves a record of success, error index and snippet. A valid JSON null also decodes to a null
 * Value, so that record is what tells the two apart, and it must be read before the same thread
 * decodes again. Two tests with fixed random seeds compare number reading and writing with
 * reference conversions.
 */
#include "app/MiniJSON.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "app/CompositeFormat.h"
#include "app/MiniJsonExtensions.h"

namespace {

using engine::Value;
using engine::ValueArray;
using engine::ValueObject;

TEST(MiniJSONTest, EncodesMembersInOrderWithCommaSpaceAndEscapesNonAscii) {
    ValueObject table;
    table.Set("a", 1);
    table.Set("b", "中");
    // The comparison is exact to the character: members stay in insertion order, a space follows
    // the comma but not the colon, and the one non-ASCII character becomes six ASCII ones.
    EXPECT_EQ(MiniJSON::jsonEncode(Value(table)), R"({"a":1, "b":"\u4e2d"})");

    ValueObject nested;
    nested.Set("z", ValueArray{Value(true), Value(false), Value(), Value(2.5)});
    nested.Set("e", ValueArray{});
    nested.Set("o", ValueObject{});
    EXPECT_EQ(MiniJSON::jsonEncode(Value(nested)), R"({"z":[true, false, null, 2.5], "e":[], "o":{}})");
}

// Size alone does not decide the form of a double: 1e15 is written as 1E+15, yet the larger
// 9007199254740994.0 keeps its digits. Exponents have at least two digits, as in 1E-05.
TEST(MiniJSONTest, EncodesStringEscapesAndNumberForms) {
    struct Case {
        // The byte value with a leading zero is built with an explicit length of 2, because a
        // plain C string would end at that zero.
        Value value;
        const char* json;
    } cases[] = {
        {Value("q\"b\\s/"), R"("q\"b\\s/")"},
        {Value("\b\f\n\r\t"), R"("\b\f\n\r\t")"},
        {Value(std::string("\x01\x7f", 2)), R"("\u0001\u007f")"},
        {Value("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},  // outside the BMP: two code units
        {Value("\xFF"), R"("\ufffd")"},                    // invalid UTF-8 byte
        {Value(0), "0"},
        {Value(-42), "-42"},
        {Value(0.1), "0.1"},
        {Value(1e15), "1E+15"},
        {Value(123456789012345.0), "123456789012345"},
        {Value(int64_t{9007199254740992}), "9007199254740992"},  // 2^53
        {Value(9007199254740994.0), "9007199254740994"},
        {Value(1234567890123456.5), "1234567890123456.5"},
        {Value(1e16), "1E+16"},
        {Value(0.00001), "1E-05"},
        {Value(-1.5e-7), "-1.5E-07"},
        {Value(engine::Bytes{std::string("\x00\xff", 2)}), "[0, 255]"},
        {Value(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(MiniJSON::jsonEncode(c.value), c.json) << c.json;
}

TEST(MiniJSONTest, EncodeFailsOnValuesJsonCannotHold) {
    EXPECT_FALSE(MiniJSON::jsonEncode(Value(engine::MakeCallable([](const ValueArray&) { return Value(); }))));
    // One element that cannot be written fails the whole list; it is not replaced by null.
    EXPECT_FALSE(MiniJSON::jsonEncode(Value(ValueArray{Value(std::nan(""))})));
    EXPECT_FALSE(MiniJSON::jsonEncode(Value(HUGE_VAL)));
    // A list that contains itself is refused instead of recursing without end.
    Value cyclic{ValueArray{}};
    // Copying a Value shares its array, which is what makes the list contain itself; a deep copy
    // would only add an empty list.
    cyclic.MutableArray().push_back(cyclic);
    EXPECT_FALSE(MiniJSON::jsonEncode(cyclic));
    cyclic.MutableArray().clear();  // break the cycle so the list is freed
}

TEST(MiniJSONTest, DecodesValuesAndRoundTrips) {
    // The text has spaces at both ends, an escaped letter l and an exponent, none of which survive
    // encoding, so the round trip below compares values and not the original text.
    const char* text = R"( {"name":"Mar\u006cin \"x\"", "list":[1, -2.5e2, true, false, null, {}], "obj":{"k":[]}} )";
    Value v = MiniJSON::jsonDecode(text);
    ASSERT_TRUE(MiniJSON::lastDecodeSuccessful());
    EXPECT_EQ(MiniJSON::getLastErrorIndex(), -1);
    EXPECT_EQ(MiniJSON::getLastErrorSnippet(), "");
    ASSERT_TRUE(v.IsObject());
    EXPECT_EQ(v["name"].AsString(), "Marlin \"x\"");
    const ValueArray& list = v["list"].AsArray();
    ASSERT_EQ(list.size(), 6u);
    // JSON has one number type, so even the whole number 1 is decoded as a double; it is still
    // written back as 1.
    EXPECT_TRUE(list[0].IsDouble());
    EXPECT_EQ(list[1].AsDouble(), -250.0);
    EXPECT_TRUE(list[4].IsNull());
    auto encoded = MiniJSON::jsonEncode(v);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, R"({"name":"Marlin \"x\"", "list":[1, -250, true, false, null, {}], "obj":{"k":[]}})");
    EXPECT_EQ(MiniJSON::jsonDecode(*encoded), v);

    Value text2 = MiniJSON::jsonDecode(R"("\u4e2d\ud83d\ude00\/\b")");
    // The two escapes join into one character: (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) +
    // 0x10000 = 0x1F600, which is F0 9F 98 80 in UTF-8.
    EXPECT_EQ(text2.AsString(), "中\xF0\x9F\x98\x80/\b");
    // A high surrogate without its partner turns into U+FFFD, and the x after it is kept.
    EXPECT_EQ(MiniJSON::jsonDecode(R"("\ud800x")").AsString(), "\xEF\xBF\xBDx");  // lone surrogate
    EXPECT_EQ(MiniJSON::jsonDecode("\"中文\"").AsString(), "中文");                   // raw UTF-8 passes
}

TEST(MiniJSONTest, KeepsMemberOrderAndLastDuplicateWins) {
    Value v = MiniJSON::jsonDecode(R"({"b":1, "a":2, "b":3})");
    ASSERT_TRUE(v.IsObject());
    ASSERT_EQ(v.AsObject().Size(), 2u);
    // The repeated b takes the later value 3 but keeps its first position, ahead of a.
    EXPECT_EQ(v.AsObject().begin()->first, "b");
    EXPECT_EQ(v["b"].AsDouble(), 3.0);
}

// Some forms go beyond strict JSON: "5." is accepted as 5. Underflow and overflow differ, as
// 1e-400 succeeds with 0 while 1e400 is an error. "1-2" fails as a whole and is not read as 1
// followed by ignored text.
TEST(MiniJSONTest, NumberGrammar) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0", true, 0},        {"-0.5", true, -0.5}, {"1e3", true, 1000}, {"1E+3", true, 1000},
        {"2.5e-3", true, 0.0025}, {"5.", true, 5},   {"1e-400", true, 0}, {"-", false, 0},
        {"1-2", false, 0},     {"1e", false, 0},     {"1e400", false, 0}, {"--1", false, 0},
        {"+1", false, 0},      {".5", false, 0},
    };
    for (const auto& c : cases) {
        Value v = MiniJSON::jsonDecode(c.text);
        EXPECT_EQ(MiniJSON::lastDecodeSuccessful(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v.AsDouble(), c.value) << c.text;
        } else {
            EXPECT_TRUE(v.IsNull()) << c.text;
        }
    }
    // Text after the first complete value is not examined.
    EXPECT_EQ(MiniJSON::jsonDecode("7 trailing garbage").AsDouble(), 7.0);
    EXPECT_TRUE(MiniJSON::lastDecodeSuccessful());
}

// Decoding reads short decimals by a shortcut; every form must give from_chars' exact value.
TEST(MiniJSONTest, NumbersReadExactlyAsFromChars) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 rng(11);
    // The fixed texts sit at the edges of exactness: 15 digits, 16 digits, and 9007199254740993,
    // which is 2^53 + 1 and has no exact double.
    std::vector<std::string> texts = {"0", "-0", "-0.0", "007", "0.1", "0.3", "123456789012345",
                                      "1234567890123456", "9007199254740993", "0.000000000000001",
                                      "99999.99999", "-1.25", "1e5", "2.5E-3", "1.7976931348623157e308"};
    for (int k = 0; k < 20000; ++k) {
        std::string t = (rng() & 1) ? "-" : "";
        t += std::to_string(rng() % 1000000000000ull);
        // About three in four numbers get a fraction of 1 to 8 digits. substr takes what there is
        // when the number is shorter, so 45 with length 5 simply gives ".45".
        if (rng() % 4) t += "." + std::to_string(rng() % 100000000ull).substr(0, 1 + rng() % 8);
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        double want = 0;
        std::from_chars(t.data(), t.data() + t.size(), want);
        double got = MiniJSON::jsonDecode(t).AsDouble(1);
        ASSERT_TRUE(MiniJSON::lastDecodeSuccessful()) << t;
        // The bytes are compared because 0.0 == -0.0 is true, and a lost minus sign on zero would
        // otherwise pass.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t;
    }
}

// The writer lays out doubles itself; the text must match CompositeFormat's.
TEST(MiniJSONTest, DoublesWriteAsCompositeFormatText) {
    std::mt19937_64 rng(5);
    std::vector<double> values = {-0.0, 1e15, -1e15, 1e-5, 1e-4, 0.5, 1e300, 5e-324, 1.7976931348623157e308,
                                  123456789012345.6, 1e14 + 0.5, 0.1 + 0.2};
    // Each round mixes three kinds of value: random bit patterns that cover the whole exponent
    // range, amounts with two decimals, and small integers scaled by powers of two from 2^-60 to
    // 2^59.
    for (int k = 0; k < 20000; ++k) {
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Random bits can form NaN or infinity, which the encoder refuses, so these are left out.
        if (std::isfinite(d)) values.push_back(d);
        values.push_back(static_cast<double>(rng() % 10000000) / 100.0);
        values.push_back(std::ldexp(static_cast<double>(rng() % 1000), static_cast<int>(rng() % 120) - 60));
    }
    for (double d : values) {
        // Negative zero also equals its truncated value, but it is let through so that its text is
        // compared as well.
        if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) continue;  // integer form
        EXPECT_EQ(MiniJSON::jsonEncode(Value(d)), GameCore::CompositeFormat::DoubleToText(d)) << d;
    }
}

TEST(MiniJSONTest, LongStringsAndLargeObjectsRoundTrip) {
    // Escapes far apart, and a 4-byte character across the writer's 4096-byte blocks.
    std::string text(4095, 'a');
    // The character's first byte lands at offset 4095 and its other three at 4096 to 4098.
    text += "\xF0\x9F\x98\x80";
    text += std::string(5000, 'b') + "\n";
    // These 3000 characters take 9000 bytes here and 18000 in the output, since each becomes a
    // six-character escape.
    for (int k = 0; k < 3000; ++k) text += "\xE4\xB8\xAD";
    std::string expected = "\"" + std::string(4095, 'a') + "\\ud83d\\ude00" + std::string(5000, 'b') + "\\n";
    for (int k = 0; k < 3000; ++k) expected += "\\u4e2d";
    expected += "\"";
    EXPECT_EQ(MiniJSON::jsonEncode(Value(text)), expected);
    EXPECT_EQ(MiniJSON::jsonDecode(expected).AsString(), text);

    // Objects past a handful of members, with a repeated key: first position, last value.
    std::string json = "{";
    for (int k = 0; k < 40; ++k) json += "\"k" + std::to_string(k) + "\":" + std::to_string(k) + ", ";
    json += "\"k3\":\"again\", \"last\":[[1], {\"x\":{}}]}";
    Value v = MiniJSON::jsonDecode(json);
    ASSERT_TRUE(MiniJSON::lastDecodeSuccessful());
    // Forty numbered keys and "last" make 41; the second k3 replaces a value and adds no member.
    ASSERT_EQ(v.AsObject().Size(), 41u);
    EXPECT_EQ(v["k3"].AsString(), "again");
    EXPECT_EQ(v["k39"].AsDouble(), 39.0);
    EXPECT_EQ(std::next(v.AsObject().begin(), 3)->first, "k3");
    std::string written = "{";
    for (int k = 0; k < 40; ++k)
        written += "\"k" + std::to_string(k) + "\":" + (k == 3 ? std::string("\"again\"") : std::to_string(k)) + ", ";
    written += "\"last\":[[1], {\"x\":{}}]}";
    EXPECT_EQ(MiniJSON::jsonEncode(v), written);
}

// White space is skipped before a missing token is reported, so {"a" 1} fails at 5, where the 1
// stands and not at the space. A bad word or escape is reported at its start, and text that ends
// too early at its length.
TEST(MiniJSONTest, ErrorPositionsAndSnippets) {
    struct Case {
        const char* text;
        int32_t index;
    } cases[] = {
        {"[1, 2", 5},          // missing closing bracket: stops at the end
        {"", 0},
        {"   ", 3},
        {"{\"a\" 1}", 5},      // missing colon
        {"{a:1}", 1},          // keys are strings
        {"[1 2]", 3},          // missing separator
        {"[1,]", 3},           // trailing comma
        {"{\"a\":1,}", 7},
        {"\"abc", 4},          // unterminated string
        {"\"a\\qb\"", 2},      // unknown escape: at its backslash
        {"\"\\u12G4\"", 1},    // bad hex digits
        {"tru", 0},
        {"[nul]", 1},
        {"@", 0},
        // Positions count characters (UTF-16 code units), not UTF-8 bytes.
        {"[\"\xE4\xB8\xAD\xE6\x96\x87\", @]", 7},
        {"[\"\xF0\x9F\x98\x80\", @]", 7},  // outside the BMP: two code units
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(MiniJSON::jsonDecode(c.text).IsNull()) << c.text;
        EXPECT_FALSE(MiniJSON::lastDecodeSuccessful()) << c.text;
        EXPECT_EQ(MiniJSON::getLastErrorIndex(), c.index) << c.text;
    }
    std::string text = "{\"key\":[1, 2, 3], \"bad\": @, \"rest\": 12345678901234567890}";
    MiniJSON::jsonDecode(text);
    ASSERT_EQ(MiniJSON::getLastErrorIndex(), 25);
    // The snippet runs from 5 characters before the error to 15 after it: 25 - 5 = 20 is the
    // start, and 5 + 1 + 15 = 21 the length.
    EXPECT_EQ(MiniJSON::getLastErrorSnippet(), text.substr(20, 21));
    MiniJSON::jsonDecode("[1,");
    // The error index is 3, the end of the text, so there are fewer than 5 characters before it
    // and the snippet is the whole input.
    EXPECT_EQ(MiniJSON::getLastErrorSnippet(), "[1,");
    MiniJSON::jsonDecode("\"\xE4\xB8\xAD\xE4\xB8\xAD\\q");  // 3 characters before the error: from the start
    EXPECT_EQ(MiniJSON::getLastErrorSnippet(), "\"\xE4\xB8\xAD\xE4\xB8\xAD\\q");
    // 5 characters before the error and 15 after it.
    MiniJSON::jsonDecode("[\"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6\", @, 1234567890123456789]");
    // The window is measured in characters too: it starts at character 4. Five bytes before the @
    // would fall inside a three-byte character and split it.
    ASSERT_EQ(MiniJSON::getLastErrorIndex(), 9);
    EXPECT_EQ(MiniJSON::getLastErrorSnippet(), "\xE5\xAD\x97\xE7\xAC\xA6\", @, 1234567890123");
}

// Each thread reads back the outcome of its own last decode, whatever other threads decode.
TEST(MiniJSONTest, LastDecodeRecordBelongsToTheDecodingThread) {
    // Leaves a success record on this thread, which the checks at the end read again after the
    // other thread has failed.
    ASSERT_TRUE(MiniJSON::jsonDecode("[1, 2]").IsArray());
    int32_t otherIndex = 0;
    std::string otherSnippet;
    std::thread other([&] {
        MiniJSON::jsonDecode("{\"a\": @}");
        otherIndex = MiniJSON::getLastErrorIndex();
        otherSnippet = MiniJSON::getLastErrorSnippet();
    });
    // The other thread writes the two locals without a lock, so they may be read only after the
    // join.
    other.join();
    EXPECT_EQ(otherIndex, 6);
    EXPECT_EQ(otherSnippet, "\"a\": @}");  // from 5 bytes before the error
    EXPECT_TRUE(MiniJSON::lastDecodeSuccessful());
    EXPECT_EQ(MiniJSON::getLastErrorIndex(), -1);
    EXPECT_EQ(MiniJSON::getLastErrorSnippet(), "");
}

TEST(MiniJSONTest, DeepNestingIsASyntaxErrorNotACrash) {
    std::string deep(100000, '[');
    EXPECT_TRUE(MiniJSON::jsonDecode(deep).IsNull());
    // The first MAX_DEPTH brackets are accepted and the next one is refused; its index equals
    // MAX_DEPTH because indexes start at 0. Without a limit, nesting this deep could exhaust the
    // stack of a recursive parser.
    EXPECT_EQ(MiniJSON::getLastErrorIndex(), MiniJSON::MAX_DEPTH);
    // Exactly MAX_DEPTH levels must still decode, which fixes the limit from the other side.
    std::string ok = std::string(MiniJSON::MAX_DEPTH, '[') + std::string(MiniJSON::MAX_DEPTH, ']');
    EXPECT_TRUE(MiniJSON::jsonDecode(ok).IsArray());
}

TEST(MiniJSONTest, ExtensionsCastToTheRequestedKind) {
    EXPECT_TRUE(MiniJsonExtensions::arrayListFromJson("[1]").IsArray());
    // The text is valid JSON, but an object is not a list, so the result is null; the object
    // helper treats "[]" the same way.
    EXPECT_TRUE(MiniJsonExtensions::arrayListFromJson("{}").IsNull());
    EXPECT_TRUE(MiniJsonExtensions::hashtableFromJson("{\"a\":1}").IsObject());
    EXPECT_TRUE(MiniJsonExtensions::hashtableFromJson("[]").IsNull());
    ValueObject table;
    table.Set("k", "v");
    EXPECT_EQ(MiniJsonExtensions::toJson(table), R"({"k":"v"})");
    EXPECT_EQ(MiniJsonExtensions::toJson(ValueArray{Value(1), Value("x")}), R"([1, "x"])");
}

}  // namespace
