/*
 * Pins down how text and engine values become numbers, strings and carried objects. The string
 * tests separate text that is malformed from text that is a number out of range, by comparing the
 * exact exception message. The object tests show that the result depends on the type held: doubles
 * are rounded, floats truncated, strings parsed by the same underscore rule, and null becomes zero
 * or empty text.
 */
#include "app/ConvertUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

using engine::Value;
using GameLogic::ConvertUtil;

// Returns the message of the runtime_error thrown by f, or an empty string when nothing is thrown,
// so a missing exception shows up as a message mismatch. Exceptions of other types pass through
// and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Blank text counts as 0 rather than as an error, and spaces around a number are ignored.
TEST(ConvertUtilTest, StringToIntegerReadsUnderscoreAsMinus) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"_5", -5}, {"  ", 0}, {"", 0}, {" 42 ", 42}, {"+7", 7}, {"-2147483648", INT32_MIN}, {"007", 7}};
    for (const auto& c : cases) EXPECT_EQ(ConvertUtil::StrToInt(c.text), c.value) << c.text;
    // The magnitude is one more than INT64_MAX, so the sign has to be taken into account before
    // the range is judged. The short case below checks the same edge with 32768.
    EXPECT_EQ(ConvertUtil::StrToLong("_9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ConvertUtil::StrToShort("_32768"), INT16_MIN);
    EXPECT_EQ(ConvertUtil::StrToByte("255"), 255);
    EXPECT_FLOAT_EQ(ConvertUtil::StrToFloat("_1.5e2"), -150.0f);
    EXPECT_FLOAT_EQ(ConvertUtil::StrToFloat("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(ConvertUtil::StrToFloat(".5"), 0.5f);
    // 1e39 is beyond the largest float, about 3.4e38; it becomes infinity, whereas the integer
    // parsers throw when out of range.
    EXPECT_TRUE(std::isinf(ConvertUtil::StrToFloat("1e39")));
}

// Bytes do not take the underscore as a minus: "_5" is malformed, while "-5" is a proper number
// that is out of range. For floats a comma may group digits, as in "1,234.5" above, but may not
// come first.
TEST(ConvertUtilTest, UnparsableTextThrowsTheParseMessage) {
    const std::string format = ConvertUtil::FORMAT_ERROR;
    struct Case {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[] { ConvertUtil::StrToByte("_5"); }, format},
        {[] { ConvertUtil::StrToByte("256"); }, "Value was either too large or too small for an unsigned byte."},
        {[] { ConvertUtil::StrToByte("-5"); }, "Value was either too large or too small for an unsigned byte."},
        {[] { ConvertUtil::StrToInt("12a"); }, format},
        {[] { ConvertUtil::StrToInt("1.5"); }, format},
        {[] { ConvertUtil::StrToInt("2147483648"); }, "Value was either too large or too small for an Int32."},
        {[] { ConvertUtil::StrToShort("40000"); }, "Value was either too large or too small for an Int16."},
        {[] { ConvertUtil::StrToLong("99999999999999999999"); }, "Value was either too large or too small for an Int64."},
        {[] { ConvertUtil::StrToFloat("1e"); }, format},
        {[] { ConvertUtil::StrToFloat(",5"); }, format},
        {[] { ConvertUtil::StrToFloat("--1"); }, format},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.message);
}

// Ties between two integers go to the even one, so 2.5 gives 2 and 3.5 gives 4. The same 3.5 held
// as a float gives 3, so the float and double cases must stay separate.
TEST(ConvertUtilTest, ObjectConversions) {
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(2.5)), 2);   // halves to even
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(3.5)), 4);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(-2.5)), -2);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(2.6)), 3);
    // Floats are truncated toward zero instead.
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(2.5f)), 2);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(3.5f)), 3);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(2.9f)), 2);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(-2.9f)), -2);
    // 3e9 is above INT32_MAX, 2147483647. It must be refused before the cast, because converting
    // an out-of-range float to int is undefined in C++.
    EXPECT_EQ(ErrorOf([] { ConvertUtil::ObjToInt(Value(3e9f)); }), "Value was either too large or too small for an Int32.");
    EXPECT_EQ(ConvertUtil::ObjToInt(Value("_12")), -12);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value()), 0);
    EXPECT_EQ(ConvertUtil::ObjToInt(Value(true)), 1);
    EXPECT_EQ(ErrorOf([] { ConvertUtil::ObjToInt(Value(3e9)); }), "Value was either too large or too small for an Int32.");
    EXPECT_EQ(ErrorOf([] { ConvertUtil::ObjToInt(Value(engine::ValueArray{})); }), "Invalid cast from 'array' to 'Int32'.");
    EXPECT_FLOAT_EQ(ConvertUtil::ObjToFloat(Value(7)), 7.0f);
    EXPECT_FLOAT_EQ(ConvertUtil::ObjToFloat(Value("_0.25")), -0.25f);
    EXPECT_FLOAT_EQ(ConvertUtil::ObjToFloat(Value(1.25)), 1.25f);
    EXPECT_EQ(ConvertUtil::ObjToString(Value(1.5)), "1.5");
    EXPECT_EQ(ConvertUtil::ObjToString(Value()), "");
    // 2^53 + 1 has no double, so the literal is already 9007199254740992 before the call; the
    // conversion itself loses nothing.
    EXPECT_EQ(ConvertUtil::ToInt64(Value(9007199254740993.0)), 9007199254740992);
}

struct ProgressStandIn {
    int done = 3;
};

// The result must be the very same shared object, not an equal copy. An object of another type,
// here an int, and a value that carries no object both give null instead of throwing.
TEST(ConvertUtilTest, UpdateProgressIsTheCarriedRecordOrNull) {
    auto record = std::make_shared<ProgressStandIn>();
    EXPECT_EQ(ConvertUtil::ObjToUpdateProgress<ProgressStandIn>(Value::FromObject(record)), record);
    EXPECT_EQ(ConvertUtil::ObjToUpdateProgress<ProgressStandIn>(Value::FromObject(std::make_shared<int>(1))), nullptr);
    EXPECT_EQ(ConvertUtil::ObjToUpdateProgress<ProgressStandIn>(Value("x")), nullptr);
}

}  // namespace
