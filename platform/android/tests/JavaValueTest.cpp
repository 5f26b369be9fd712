/*
 * Checks how a Java value prints in the log and how its typed reads treat matching, mismatched and
 * null values.
 */
#include <gtest/gtest.h>

#include "platform/android/JavaException.h"
#include "platform/android/JavaValue.h"

namespace android {
namespace {

TEST(JavaValueTest, LogTextPerKind) {
    struct Case {
        JavaValue value;
        const char* text;
    };
    // The "hi" row also guards overload choice: without the const char* constructor, a literal
    // would convert to bool and print as true. The last two rows separate a real handle from a
    // null one.
    const Case cases[] = {
        {JavaValue(), "null"},
        {JavaValue(int32_t{-4}), "-4"},
        {JavaValue(true), "true"},
        {JavaValue("hi"), "\"hi\""},
        {JavaValue::Secret("key"), "***"},
        {JavaValue(JavaObject{"a.B", 3}), "<a.B#3>"},
        {JavaValue(JavaObject{}), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToLogText(), c.text);
}

TEST(JavaValueTest, ReadsOfAnotherKindThrowNamingWhatWasRead) {
    JavaValue text("7");
    EXPECT_EQ(text.AsString("x"), "7");
    try {
        text.AsInt("GetVersionCode");
        // Reached only if AsInt returns, so a missing exception cannot pass unnoticed.
        FAIL() << "a String read as int";
    } catch (const JavaException& e) {
        EXPECT_NE(std::string(e.what()).find("GetVersionCode: expected int, got String"), std::string::npos);
    }
    EXPECT_THROW(JavaValue(int32_t{1}).AsBool("b"), JavaException);
    EXPECT_THROW(JavaValue(true).AsObject("o"), JavaException);
    // The two reads that succeed across kinds: an int as float, and null as a null handle.
    EXPECT_FLOAT_EQ(JavaValue(int32_t{3}).AsFloat("f"), 3.0f);
    EXPECT_TRUE(JavaValue().AsObject("o").IsNull());
}

}  // namespace
}  // namespace android
