/*
 * Checks XXHash64 over text, byte ranges and files, and the CRC-32 text produced for files. Known
 * digests fix the basic results, and comparisons between calls show which bytes, seeds and block
 * sizes matter. Text and file digests differ for the same bytes: Compute mixes in Prime5, while
 * ComputeFile starts from seed 0 and passes the result of each block on as the seed of the next.
 */
#include "app/XXHash64.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/FileToCRC32.h"
#include "tests/support/ScratchFolder.h"

namespace {

class TempDir : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return scratch_.Write(name, bytes).string(); }
    marlin::testing::ScratchFolder scratch_;
    // Needs scratch_ to be constructed first, hence the order of the two members.
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST(XXHash64Test, ComputeMatchesKnownDigests) {
    struct Case {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "F98005666789F37C"},
        {"abc", "943AE80873EF22C5"},
        {"abcd", "D2A8C111EC6747FA"},
        {"wxyz", "D2A8C111EC6747FA"},  // a 4-7 byte tail only enters through the length
    };
    for (const auto& c : cases) EXPECT_EQ(XXHash64::ToHex(XXHash64::Compute(c.text, 0)), c.hex) << c.text;
}

TEST(XXHash64Test, OnlyShortTailsAndFullWordsChangeTheDigest) {
    // After the full 8-byte word, five bytes remain, and a tail of that length adds only its
    // length. Tails of up to three bytes do count, as the next line shows; reading longer ones as
    // well would change existing digests.
    EXPECT_EQ(XXHash64::Compute(std::string_view("12345678abcde"), 0), XXHash64::Compute(std::string_view("12345678vwxyz"), 0));
    EXPECT_NE(XXHash64::Compute(std::string_view("12345678ab"), 0), XXHash64::Compute(std::string_view("12345678ac"), 0));
    EXPECT_NE(XXHash64::Compute(std::string_view("12345678"), 0), XXHash64::Compute(std::string_view("12345679"), 0));
    EXPECT_NE(XXHash64::Compute(std::string_view("abc"), 0), XXHash64::Compute(std::string_view("abc"), 1));
}

TEST(XXHash64Test, ComputeBlockSkipsPrime5AndHonoursTheRange) {
    // The x and y around the range would alter the digest if the offset 1 or the length 3 were not
    // respected.
    std::vector<uint8_t> bytes = {'x', 'a', 'b', 'c', 'y'};
    uint64_t block = XXHash64::ComputeBlock(bytes, 1, 3, 0);
    EXPECT_EQ(XXHash64::ToHex(block), "782313FCE90400CD");
    EXPECT_EQ(XXHash64::ComputeBlock(bytes, 1, 3, XXHash64::Prime5), XXHash64::Compute(std::string_view("abc"), 0));
    // Offset 4 plus length 2 ends at 6, beyond the 5 bytes, so the result is 0 and not the digest
    // of a shortened range.
    EXPECT_EQ(XXHash64::ComputeBlock(bytes, 4, 2, 0), 0u);  // past the end: nothing read
    EXPECT_EQ(XXHash64::ComputeBlock(bytes, 6, 0, 0), 0u);
}

TEST(XXHash64Test, ToHexAlwaysWritesSixteenDigitsAndRotlWraps) {
    EXPECT_EQ(XXHash64::ToHex(0), "0000000000000000");
    EXPECT_EQ(XXHash64::ToHex(0xABCull), "0000000000000ABC");
    // The top bit wraps round to bit 0 and the lowest moves to bit 1, which gives 3. Counts are
    // taken modulo 64, so 64 changes nothing and 65 acts as 1.
    EXPECT_EQ(XXHash64::Rotl(0x8000000000000001ull, 1), 3u);
    EXPECT_EQ(XXHash64::Rotl(5, 64), 5u);
    EXPECT_EQ(XXHash64::Rotl(1, 65), 2u);
}

TEST_F(TempDir, ComputeFileChainsBlocksOfTheBufferSize) {
    EXPECT_EQ(XXHash64::ToHex(XXHash64::ComputeFile(Write("abc", "abc"), 65536)), "782313FCE90400CD");
    // An empty file and an absent one both give 0 here, so the number alone does not show whether
    // the file could be read.
    EXPECT_EQ(XXHash64::ComputeFile(Write("empty", ""), 65536), 0u);
    EXPECT_EQ(XXHash64::ComputeFile((dir_ / "missing").string(), 65536), 0u);
    EXPECT_EQ(XXHash64::ComputeFile("", 65536), 0u);

    // Larger than one buffer: the seed chains over 65,536-byte blocks and a short last block.
    std::string big(65536 * 2 + 1001, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    std::string path = Write("big", big);
    // Repeats the chaining by hand for 132,073 bytes: two blocks of 65,536 and a last one of
    // 1,001.
    uint64_t expected = 0;
    for (size_t off = 0; off < big.size(); off += 65536) {
        size_t n = std::min<size_t>(65536, big.size() - off);
        expected = XXHash64::ComputeBlock(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(big.data()), big.size()), off, n, expected);
    }
    EXPECT_EQ(XXHash64::ComputeFile(path, 65536), expected);
    // The buffer size is part of the result, so digests are comparable only if they were computed
    // with the same size.
    EXPECT_NE(XXHash64::ComputeFile(path, 65536), XXHash64::ComputeFile(path, 4096));
    EXPECT_NE(XXHash64::ComputeFile(path, 65536), XXHash64::Compute(big, 0));
}

TEST_F(TempDir, FileCrc32CapsSizeAndReportsMissingFiles) {
    // The checksum is written as decimal text. "0" is a real result for an empty file, while "-"
    // stands for an absent file, an empty path or a folder.
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32(Write("abc", "abc")), "891568578");
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32(Write("empty", "")), "0");
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32((dir_ / "missing").string()), "-");
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32(""), "-");
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32(dir_.string()), "-");

    std::string atCap = (dir_ / "cap").string();
    {
        // resize_file needs an existing file; this temporary stream creates it and closes it at
        // once.
        std::ofstream(atCap, std::ios::binary);
    }
    // Exactly 50 MiB is already refused, so the limit itself is excluded. Growing the file by
    // resizing avoids writing that much data.
    std::filesystem::resize_file(atCap, 52428800);
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32(atCap), "-");
    // Back under the limit, the same path gives a checksum again. The 196,613 bytes are all zero
    // and end in a short block, so they can be compared with a string built in memory.
    std::filesystem::resize_file(atCap, 65536 * 3 + 5);
    EXPECT_EQ(GameCore::FileToCRC32::GetFileCRC32(atCap),
              GameCore::FileToCRC32::GetCRC32(std::string(65536 * 3 + 5, '\0')));
}

}  // namespace
