/*
 * Checks the CRC-32 code over memory, in pieces and over files. Known answers pin down the
 * one-call form first, and that form then serves as the reference for the continued and file-based
 * results. The file tests write their data into a directory of their own, which is emptied before
 * each test.
 */
#include "platform/engine/Crc32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Known answers of the IEEE 802.3 CRC-32.
TEST(Crc32Test, KnownAnswers) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"abc", 891568578u},
        {"123456789", 0xCBF43926u},
        {std::string(3, '\0'), 0xFF41D912u},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Crc32::Of(c.bytes), c.crc) << c.bytes.size() << " bytes";
}

TEST(Crc32Test, ContinuingOverPiecesEqualsOneCall) {
    std::string bytes;
    // The cast keeps the low byte; 131 is odd, so the bytes run through all 256 values before
    // repeating.
    for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>(i * 131 + 7));
    const uint32_t whole = engine::Crc32::Of(bytes);
    // The first and last cuts leave a piece of a single byte.
    for (size_t cut : {size_t{1}, size_t{7}, size_t{4096}, bytes.size() - 1}) {
        // Starts from 0 and feeds each result back in as the start of the next piece, with no
        // extra step between.
        uint32_t pieces = engine::Crc32::Update(0, bytes.data(), cut);
        pieces = engine::Crc32::Update(pieces, bytes.data() + cut, bytes.size() - cut);
        EXPECT_EQ(pieces, whole) << "cut at " << cut;
    }
}

TEST(Crc32Test, TableIsTheReflectedStandardTable) {
    const auto& table = engine::Crc32::Table();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    // Index 128 shifts down to 1 in seven steps, so the eighth leaves the reflected polynomial
    // itself.
    EXPECT_EQ(table[128], 0xEDB88320u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
}

class Crc32FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the directory after the running test keeps tests from touching each other's
        // files.
        dir_ = fs::path(MARLIN_BINARY_DIR) / "test-tmp" / "crc32" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path path = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

// Files larger than one read block, read from several offsets, match the in-memory CRC.
TEST_F(Crc32FileTest, FileFromOffsetMatchesBytes) {
    std::string bytes(700 * 1024 + 13, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
    const fs::path path = Write("data.bin", bytes);
    // An offset equal to the size leaves nothing to read, and the CRC is then 0, as for empty
    // input. Starting crc at 1 makes a result that was not written show up.
    for (uint64_t offset : {uint64_t{0}, uint64_t{128}, uint64_t{262144}, uint64_t{bytes.size()}}) {
        uint32_t crc = 1;
        std::string error;
        ASSERT_TRUE(engine::Crc32::OfFile(path.string(), offset, &crc, &error)) << error;
        EXPECT_EQ(crc, engine::Crc32::Of(std::string_view(bytes).substr(offset))) << "offset " << offset;
    }
}

TEST_F(Crc32FileTest, UnreadableFileFailsWithMessage) {
    // Covers a path that does not exist and one that is a directory.
    for (const fs::path& path : {dir_ / "missing.bin", dir_}) {
        uint32_t crc = 7;
        std::string error;
        EXPECT_FALSE(engine::Crc32::OfFile(path.string(), 0, &crc, &error)) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_EQ(crc, 7u) << "left untouched";
    }
}

}  // namespace
