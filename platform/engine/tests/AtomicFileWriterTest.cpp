/*
 * Checks on real files that a write through AtomicFileWriter either replaces the target completely
 * or leaves it as it was. Data goes into a temporary beside the target, and Commit renames that
 * over the target; a writer that fails or is dropped without Commit removes it. WriteFile does
 * this in one call and returns an error code, so success reads as EXPECT_FALSE. Names containing
 * ".tmp-" are counted to see whether anything was left behind.
 */
#include "platform/engine/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/tests/EngineTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using marlin::testing::TestFiles;

// The mask drops the file type and keeps the permission bits. A failed stat gives 0, which cannot
// pass for the expected mode.
unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The descriptor the process holds open on `path`, or -1.
int OpenDescriptorOf(const fs::path& path) {
    std::error_code ec;
    // Each link in this Linux folder is named after a descriptor and points to the open file. The
    // error codes keep a descriptor that vanishes during the walk from throwing.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkEc;
        if (fs::read_symlink(entry.path(), linkEc) == path) return std::stoi(entry.path().filename().string());
    }
    return -1;
}

class AtomicFileWriterTest : public testing::EngineTest {
protected:
    marlin::testing::ScratchFolder scratch_;
};

TEST_F(AtomicFileWriterTest, WritesAndReplacesWholeFilesWithTheOrdinaryMode) {
    const fs::path file = scratch_ / "store.json";
    const mode_t umaskBefore = ::umask(077);  // the mode does not depend on a private umask either
    EXPECT_FALSE(AtomicFileWriter::WriteFile(file, "a much longer first content"));
    // The shorter second text would show leftovers of the first if the file were overwritten in
    // place.
    EXPECT_FALSE(AtomicFileWriter::WriteFile(file, "short"));
    ::umask(umaskBefore);
    EXPECT_EQ(TestFiles::Read(file), "short");
    // With the umask of 077 a mode given at creation would end up as 0600, so 0644 shows that it
    // is set explicitly.
    EXPECT_EQ(ModeOf(file), 0644u);
    EXPECT_EQ(scratch_.CountNamesContaining(".tmp-"), 0);
}

TEST_F(AtomicFileWriterTest, StreamsInPiecesAndTheTargetChangesOnlyAtCommit) {
    const fs::path file = scratch_.Write("big.bin", "old");
    AtomicFileWriter writer(file);
    ASSERT_FALSE(writer.failed()) << writer.what();
    EXPECT_TRUE(writer.Append("one,"));
    // The length of 4 keeps the leading NUL byte. With "one," before it the committed file has 8
    // bytes.
    EXPECT_TRUE(writer.Append(std::string("\0two", 4)));
    EXPECT_EQ(TestFiles::Read(file), "old") << "readers see the old file until the rename";
    EXPECT_EQ(scratch_.CountNamesContaining("big.bin.tmp-"), 1) << "the temporary sits beside the target";
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(TestFiles::Read(file), std::string("one,\0two", 8));
    EXPECT_EQ(scratch_.CountNamesContaining(".tmp-"), 0);
}

TEST_F(AtomicFileWriterTest, TheTemporaryIsNotInheritedByChildProcesses) {
    AtomicFileWriter writer(scratch_ / "a.txt");
    ASSERT_FALSE(writer.failed());
    fs::path temp;
    // The end of the temporary's name is not known beforehand, so it is looked up by its pattern.
    for (const auto& entry : fs::directory_iterator(scratch_.path()))
        if (AtomicFileWriter::IsTemporaryName(entry.path().filename().string())) temp = entry.path();
    const int fd = OpenDescriptorOf(temp);
    ASSERT_GE(fd, 0) << temp;
    // With this flag the descriptor closes on exec, so a started program cannot hold the temporary
    // open.
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
}

TEST_F(AtomicFileWriterTest, FailuresLeaveTheOldFileAndNoTemporary) {
    scratch_.Write("keep.txt", "old");
    fs::create_directories(scratch_ / "dir.txt");
    struct Case {
        const char* target;
        const char* step;  // a word of the failed step
    } cases[] = {
        {"dir.txt", "rename"},              // the target is a directory
        {"missing/dir/a.txt", "temporary"},  // its directory does not exist
        {"keep.txt/child", "temporary"},     // a file where a directory should be
    };
    // A file cannot be renamed over a directory, so the first case fails late, with a written
    // temporary to clean up. The other two fail before a temporary exists.
    for (const auto& c : cases) {
        std::string what;
        const std::error_code error = AtomicFileWriter::WriteFile(scratch_ / c.target, "new", &what);
        EXPECT_TRUE(error) << c.target;
        EXPECT_NE(what.find(c.step), std::string::npos) << c.target << ": " << what;
    }
    EXPECT_EQ(TestFiles::Read(scratch_ / "keep.txt"), "old");
    EXPECT_TRUE(fs::is_directory(scratch_ / "dir.txt"));
    EXPECT_EQ(scratch_.CountNamesContaining(".tmp-"), 0);

    {
        // The inner scope ends the writer's life without a Commit, which leaves the cleanup to its
        // destructor.
        AtomicFileWriter abandoned(scratch_ / "keep.txt");
        abandoned.Append("never committed");
    }
    EXPECT_EQ(TestFiles::Read(scratch_ / "keep.txt"), "old");
    EXPECT_EQ(scratch_.CountNamesContaining(".tmp-"), 0) << "an abandoned write removes its temporary";
}

TEST_F(AtomicFileWriterTest, StaleTemporariesOfADirectoryAreRemovedAndNothingElse) {
    // A stale name is a target name, ".tmp-" and exactly six letters or digits. Three or seven
    // characters do not qualify, nor does a dash among the six, nor an empty target name.
    struct Case {
        const char* name;
        bool stale;
    } cases[] = {
        {"files.txt.tmp-a1B2c3", true},  {"version.json.tmp-ZZZZZZ", true}, {"files.txt", false},
        {"files.txt.tmp-abc", false},    {"files.txt.tmp-abcdefg", false},   {".tmp-abcdef", false},
        {"notes.tmp-ab-def", false},     {"report.tmp-x", false},
    };
    int expected = 0;
    for (const auto& c : cases) {
        scratch_.Write(std::string("data/") + c.name, "x");
        expected += c.stale ? 1 : 0;
    }
    fs::create_directories(scratch_ / "data/cache.tmp-abcdef");  // a folder, not a temporary file
    scratch_.Write("data/sub/inner.txt.tmp-abcdef", "x");          // other directories are left alone

    EXPECT_EQ(AtomicFileWriter::RemoveStaleTemporaries(scratch_ / "data"), expected);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(scratch_ / "data" / c.name), !c.stale) << c.name;
    EXPECT_TRUE(fs::is_directory(scratch_ / "data/cache.tmp-abcdef"));
    EXPECT_TRUE(fs::exists(scratch_ / "data/sub/inner.txt.tmp-abcdef"));
    // A directory that does not exist counts as having nothing to remove, not as an error.
    EXPECT_EQ(AtomicFileWriter::RemoveStaleTemporaries(scratch_ / "no-such-dir"), 0);
}

TEST_F(AtomicFileWriterTest, StaleTemporariesOfOneTargetOnly) {
    scratch_.Write("prefs.json.tmp-aaaaaa", "x");
    scratch_.Write("prefs.json.tmp-bbbbbb", "x");
    scratch_.Write("other.json.tmp-cccccc", "x");
    // Only temporaries of this very target go; the one of other.json may belong to a write still
    // under way.
    EXPECT_EQ(AtomicFileWriter::RemoveStaleTemporariesOf(scratch_ / "prefs.json"), 2);
    EXPECT_EQ(scratch_.CountNamesContaining("prefs.json.tmp-"), 0);
    EXPECT_EQ(scratch_.CountNamesContaining("other.json.tmp-"), 1);
}

}  // namespace
}  // namespace engine
