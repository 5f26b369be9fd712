/*
 * Checks helpers that write, copy, move and delete whole files and folder trees. Failed writes,
 * copies and moves of files throw std::system_error, while deleting a missing file or copying a
 * missing folder does nothing. Directory entries are counted to show that no temporary files stay
 * behind.
 */
#include "app/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using GameCore::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    marlin::testing::ScratchFolder scratch_;
    // Bound to scratch_, so scratch_ must be declared first.
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(FileUtilsTest, WritesCreateDirectoriesAndReplaceWholeFiles) {
    FileUtils::WriteAllText(P("x/y/z.txt"), "longer original text");
    FileUtils::WriteAllText(P("x/y/z.txt"), "short");
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("x/y/z.txt")), "short");
    std::vector<uint8_t> bytes = {0, 1, 2, 255};
    FileUtils::WriteAllBytes(P("b.bin"), bytes);
    // The length is given because the literal begins with a zero byte and would otherwise end
    // there.
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("b.bin")), std::string("\0\1\2\xff", 4));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "x/y"), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFileAndThrows) {
    FileUtils::WriteAllText(P("keep.txt"), "old");
    // A folder already has the target's name, so the file cannot replace it; keep.txt/child fails
    // because a file cannot be a parent folder.
    fs::create_directories(P("dir.txt"));
    EXPECT_THROW(FileUtils::WriteAllText(P("dir.txt"), "x"), std::system_error);  // target is a directory
    EXPECT_THROW(FileUtils::WriteAllText(P("keep.txt/child"), "x"), std::system_error);
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("keep.txt")), "old");
    // The two entries are keep.txt and the folder dir.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // no leftovers
}

TEST_F(FileUtilsTest, CopyMoveAndDelete) {
    FileUtils::WriteAllText(P("a.txt"), std::string(200000, 'a'));  // more than one copy buffer
    FileUtils::WriteAllText(P("out/b.txt"), "old");
    FileUtils::CopyFile(P("a.txt"), P("out/b.txt"));
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("out/b.txt")), std::string(200000, 'a'));
    EXPECT_THROW(FileUtils::CopyFile(P("missing"), P("out/c.txt")), std::system_error);

    FileUtils::MoveFile(P("a.txt"), P("moved/deep/a.txt"));
    EXPECT_FALSE(fs::exists(P("a.txt")));
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("moved/deep/a.txt")).size(), 200000u);
    // The source left with the first move, so this call throws, unlike a second Delete.
    EXPECT_THROW(FileUtils::MoveFile(P("a.txt"), P("again.txt")), std::system_error);

    FileUtils::Delete(P("moved/deep/a.txt"));
    FileUtils::Delete(P("moved/deep/a.txt"));  // already gone: nothing happens
    EXPECT_FALSE(fs::exists(P("moved/deep/a.txt")));
}

TEST_F(FileUtilsTest, CopyDirReplacesTheDestinationTree) {
    FileUtils::WriteAllText(P("src/one.txt"), "1");
    FileUtils::WriteAllText(P("src/sub/two.txt"), "2");
    FileUtils::CreateDirectory(P("src/empty"));
    FileUtils::WriteAllText(P("dst/stale.txt"), "stale");
    // The tree is replaced and not merged: stale.txt exists in dst alone and must go, and the
    // empty folder must be carried over though it holds no file.
    FileUtils::CopyDir(P("src"), P("dst"));
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("dst/one.txt")), "1");
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("dst/sub/two.txt")), "2");
    EXPECT_TRUE(fs::is_directory(P("dst/empty")));
    EXPECT_FALSE(fs::exists(P("dst/stale.txt")));

    FileUtils::CopyDir(P("nothing"), P("dst"));  // missing source: destination untouched
    EXPECT_TRUE(fs::exists(P("dst/one.txt")));
}

}  // namespace
