/*
 * Checks how much disk space an update is judged to need and whether the disk has it. Files count
 * in whole 4096-byte blocks, less what a partial .tmp file already holds, and Check adds a fixed
 * margin before comparing with the free bytes. The tests swap the free-space query through the
 * static availableBytes hook, which TearDown resets; the last test asks the real file system.
 */
#include "hotupdate/FreeSpaceCheck.h"

#include <gtest/gtest.h>

#include <map>

#include "hotupdate/tests/HotupdateFixture.h"

namespace {

using ResUpdate::FreeSpaceCheck;
using ResUpdate::ResourceFile;

class FreeSpaceCheckTest : public hotupdate_testing::HotupdateTest {
protected:
    void TearDown() override {
        FreeSpaceCheck::availableBytes.Reset();
        HotupdateTest::TearDown();
    }
    static ResourceFile Sized(const std::string& name, int64_t size) {
        ResourceFile file;
        file.fileName = name;
        file.size = size;
        return file;
    }
};

TEST_F(FreeSpaceCheckTest, BytesToFetchCountWholeBlocksLessWhatPartialFilesHold) {
    struct Case {
        const char* name;
        int64_t size;
        int64_t partial;  // -1: no partial file
        int64_t counted;
    };
    // The remainder is rounded up, not the whole file: 10000 - 6000 = 4000 bytes, one block of
    // 4096. A partial file as long as the target or longer saves nothing, so 5000 bytes with 9000
    // on disk still count as two blocks, 8192.
    const Case cases[] = {
        {"empty.bundle", 0, -1, 0},
        {"one-byte.bundle", 1, -1, 4096},
        {"block.bundle", 4096, -1, 4096},
        {"block-and-one.bundle", 4097, -1, 8192},
        {"resumed.bundle", 10000, 6000, 4096},
        {"complete-partial.bundle", 10000, 10000, 12288},  // started over by the downloader
        {"longer-partial.bundle", 5000, 9000, 8192},
        {"dir/deep.bundle", 100, 40, 4096},
    };
    for (const Case& c : cases) {
        std::map<std::string, ResourceFile> files;
        files.emplace(c.name, Sized(c.name, c.size));
        // The names differ between cases because each .tmp file stays in the data directory for
        // the rest of the loop.
        if (c.partial >= 0) Write(DataDir() + c.name + ".tmp", std::string(static_cast<size_t>(c.partial), 'x'));
        EXPECT_EQ(FreeSpaceCheck::BytesToFetch(files, DataDir()), c.counted) << c.name;
    }
}

TEST_F(FreeSpaceCheckTest, RoomIsTheBytesToFetchPlusTheMargin) {
    std::map<std::string, ResourceFile> files{{"a.bundle", Sized("a.bundle", 10000)}};
    // 10000 bytes fill three blocks, 3 * 4096 = 12288. The free values then lie one byte below, on
    // and above the limit, and exactly enough passes.
    const int64_t needed = 12288 + FreeSpaceCheck::MARGIN_BYTES;
    for (const int64_t free : {needed - 1, needed, needed + 1}) {
        FreeSpaceCheck::availableBytes.Install([free](const std::string&) { return std::optional<int64_t>(free); });
        const auto verdict = FreeSpaceCheck::Check(files, DataDir());
        EXPECT_EQ(verdict.enough, free >= needed) << free;
        EXPECT_EQ(verdict.neededBytes, needed);
        EXPECT_EQ(verdict.availableBytes, free);
    }
    // An empty optional means that the free space is unknown. Check then lets the update go on and
    // reports -1.
    FreeSpaceCheck::availableBytes.Install([](const std::string&) { return std::optional<int64_t>(); });
    const auto unknown = FreeSpaceCheck::Check(files, DataDir());
    EXPECT_TRUE(unknown.enough) << "the downloads find out for themselves";
    EXPECT_EQ(unknown.availableBytes, -1);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "cannot be read"), 1);
}

TEST_F(FreeSpaceCheckTest, TheFileSystemIsAskedThroughTheNearestExistingFolder) {
    const auto here = FreeSpaceCheck::StatvfsAvailableBytes(DataDir());
    ASSERT_TRUE(here.has_value());
    EXPECT_GT(*here, 0);
    // statvfs fails on a path that does not exist, so the query has to climb to DataDir(), which
    // the fixture made.
    const auto below = FreeSpaceCheck::StatvfsAvailableBytes(DataDir() + "not/yet/made/");
    ASSERT_TRUE(below.has_value()) << "a data directory not made yet is on its parent's file system";
    EXPECT_GT(*below, 0);
}

}  // namespace
