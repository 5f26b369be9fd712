/*
 * Drives the composite formatter through tables of format, arguments and expected text. Successful
 * formats are compared with their whole output, while malformed ones must return nothing and name
 * a reason through the error pointer. The last test fixes how bare doubles, booleans and arrays
 * turn into text, which is what an item without a format specifier shows.
 */
#include "app/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Value;
using engine::ValueArray;
using GameCore::CompositeFormat;

// Alignment pads to a width, positive on the left and negative on the right, so "ab" in {0,4}
// gives two spaces and then "ab". Doubled braces stand for one literal brace, a null argument
// gives empty text, and the minus sign does not count toward the digits of d3, hence "-005".
TEST(CompositeFormatTest, SubstitutesItemsWithSpecsAndAlignment) {
    struct Case {
        const char* format;
        ValueArray args;
        const char* expected;
    } cases[] = {
        {"{0:d2}:{1:d2}:{2:d2}", {Value(1), Value(2), Value(5)}, "01:02:05"},
        {"{0}天{1}小时{2}分钟", {Value(1), Value(1), Value(1)}, "1天1小时1分钟"},
        {"[GameSetting] isUpdate = {0}", {Value(true)}, "[GameSetting] isUpdate = True"},
        {"{1}{0}{1}", {Value("a"), Value("b")}, "bab"},
        {"{{{0}}}", {Value(7)}, "{7}"},
        {"[{0,4}|{0,-4}]", {Value("ab")}, "[  ab|ab  ]"},
        {"{0:X4} {0:x}", {Value(255)}, "00FF ff"},
        {"{0:N2} {0:F1} {1:F0}", {Value(1234.5), Value(2)}, "1,234.50 1234.5 2"},
        {"{0:d3}", {Value(-5)}, "-005"},
        {"{0:d2}", {Value("text")}, "text"},  // text ignores numeric item formats
        {"{0}|{1}", {Value(), Value(0.5)}, "|0.5"},
        {"no items", {}, "no items"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected) << c.format;
}

// The only argument is the double 1.5. So {1} is a well-formed item that fails on its index, while
// {0:D2} has a valid index and fails on a specifier meant for integers.
TEST(CompositeFormatTest, MalformedFormatsFailWithTheReason) {
    struct Case {
        const char* format;
        const char* error;
    } cases[] = {
        {"{0", CompositeFormat::FORMAT_ERROR},   {"}", CompositeFormat::FORMAT_ERROR},
        {"{x}", CompositeFormat::FORMAT_ERROR},  {"{1}", CompositeFormat::INDEX_ERROR},
        {"{0:D2}", CompositeFormat::FORMAT_ERROR},  // D does not apply to doubles
        {"{0:Q}", CompositeFormat::FORMAT_ERROR},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CompositeFormat::Format(c.format, ValueArray{Value(1.5)}, &error)) << c.format;
        EXPECT_EQ(error, c.error) << c.format;
    }
}

// Worked from the limit in the table: 1e15 has exponent 15 and one digit, and 15 is not below 15,
// so it turns scientific. 9007199254740992 also has exponent 15 but 16 digits, so it stays plain.
// 123456789012345680 has exponent 17 and 17 significant digits, so it is scientific again. On the
// small side 0.0001 is still plain and 0.00001 is not.
TEST(CompositeFormatTest, DoubleTextIsTheShortestRoundTrip) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},       {-0.0, "-0"},        {1.0, "1"},           {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},       {1e14, "100000000000000"}, {1e15, "1E+15"},
        {1.5e300, "1.5E+300"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},   {-2.5, "-2.5"},
        {std::nan(""), "NaN"}, {-HUGE_VAL, "-Infinity"},
        // Plain while the exponent is below max(15, digit count).
        {9007199254740992.0, "9007199254740992"}, {-9007199254740992.0, "-9007199254740992"},
        {1234567890123456.5, "1234567890123456.5"}, {12345678901234568.0, "12345678901234568"},
        {1e16, "1E+16"}, {1.5e16, "1.5E+16"}, {123456789012345680.0, "1.2345678901234568E+17"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompositeFormat::DoubleToText(c.value), c.text) << c.text;
    EXPECT_EQ(CompositeFormat::ToText(Value(false)), "False");
    EXPECT_EQ(CompositeFormat::ToText(Value(ValueArray{})), "array");
}

}  // namespace
