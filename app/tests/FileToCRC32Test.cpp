/*
 * Checks the CRC-32 helper against known values, given as unsigned decimal text, and pins three
 * entries of its lookup table.
 */
#include "app/FileToCRC32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FileToCRC32Test, DecimalTextOfTheIeeeCrc) {
    struct Case {
        std::string_view bytes;
        const char* decimal;
    } cases[] = {
        {"", "0"},
        {"abc", "891568578"},
        {"123456789", "3421780262"},  // the standard check value 0xCBF43926
        {"The quick brown fox jumps over the lazy dog", "1095738169"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameCore::FileToCRC32::GetCRC32(c.bytes), c.decimal) << c.bytes;
    // The byte vector overload must agree with the string_view one for the same three bytes.
    std::vector<uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(GameCore::FileToCRC32::GetCRC32(abc), "891568578");
}

TEST(FileToCRC32Test, TextIsHashedAsUtf8AndTheTableIsStandard) {
    EXPECT_EQ(GameCore::FileToCRC32::GetStrCRC32("abc"), "891568578");
    // Compares with the three UTF-8 bytes of the character spelled out.
    EXPECT_EQ(GameCore::FileToCRC32::GetStrCRC32("中"), GameCore::FileToCRC32::GetCRC32(std::string_view("\xE4\xB8\xAD")));
    EXPECT_EQ(GameCore::FileToCRC32::Crc32Table[0], 0u);
    EXPECT_EQ(GameCore::FileToCRC32::Crc32Table[1], 0x77073096u);
    EXPECT_EQ(GameCore::FileToCRC32::Crc32Table[255], 0x2D02EF8Du);
}

}  // namespace
