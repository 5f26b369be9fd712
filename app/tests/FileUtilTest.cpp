/*
 * Exercises file helpers on real files in a scratch folder: saving, loading, opening, moving,
 * listing and a copy that runs as a coroutine. The direct helpers report trouble through an empty,
 * null or false result, and the load and open failures log a warning only while
 * BaseLogger::isDebug is set. The copy tests step the engine until the routine ends, then look at
 * the destination file and the logs.
 */
#include "app/FileUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/BaseLogger.h"
#include "app/tests/BaseLoggerCapture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using ResUpdate::FileUtil;

class FileUtilTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The flag is static, so a test that sets it would make later ones log warnings too.
        GameCore::BaseLogger::isDebug = false;
    }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    marlin::testing::ScratchFolder scratch_;
    // Refers to the path inside scratch_, so it must stay declared after scratch_, which is
    // initialised first.
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(FileUtilTest, SaveTextFileReplacesContentAtomically) {
    std::string path = P("sub/dir/config.txt");
    FileUtil::SaveTextFile(path, "a much longer first content");
    FileUtil::SaveTextFile(path, "中文");
    EXPECT_EQ(marlin::testing::TestFiles::Read(path), "中文");  // cut to the new length, no byte-order mark
    EXPECT_EQ(FileUtil::LoadTextFile(path), "中文");
    // Nothing but the target is left behind (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub/dir"), fs::directory_iterator()), 1);
}

TEST_F(FileUtilTest, FailuresGiveEmptyResultsAndDebugWarningsOnlyWhileDebugIsSet) {
    BaseLoggerCapture capture;
    std::string missing = P("missing.txt");
    EXPECT_EQ(FileUtil::LoadTextFile(missing), "");
    EXPECT_FALSE(FileUtil::DeleteFile(missing));
    EXPECT_EQ(FileUtil::OpenFileStream(missing), nullptr);
    EXPECT_TRUE(capture.Lines().empty());

    GameCore::BaseLogger::isDebug = true;
    EXPECT_EQ(FileUtil::LoadTextFile(missing), "");
    EXPECT_EQ(FileUtil::OpenFileStream(missing), nullptr);
    // A plain file in the place of a parent folder makes the next two calls fail whatever rights
    // the user has.
    std::ofstream(P("blocker")) << "x";
    EXPECT_EQ(FileUtil::ForceOpenFileStream(P("blocker/child.txt")), nullptr);  // parent is a file
    FileUtil::SaveTextFile(P("blocker/child.txt"), "x");
    auto lines = capture.Lines();
    // One line each from LoadTextFile, OpenFileStream, ForceOpenFileStream and SaveTextFile, which
    // reports under the text of ForceOpenFileStream.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].second, "Load text file is not exist: " + missing);
    // rfind with position 0 tests for a prefix; the error details after it are left open.
    EXPECT_EQ(lines[1].second.rfind("Failed to open file stream: " + missing + ", error ", 0), 0u);
    EXPECT_EQ(lines[2].second.rfind("Failed to force open file stream: " + P("blocker/child.txt") + ", error ", 0), 0u);
    EXPECT_EQ(lines[2].second.back(), '!');
    EXPECT_EQ(lines[3].second.rfind("Failed to force open file stream: ", 0), 0u);
    for (const auto& [type, text] : lines) EXPECT_EQ(type, engine::LogType::Warning);
}

TEST_F(FileUtilTest, ForceOpenCreatesWithoutTruncating) {
    std::string path = P("new/dir/file.bin");
    {
        // The block ends the stream's life, so its bytes are written out before the file is opened
        // again.
        auto s = FileUtil::ForceOpenFileStream(path);
        ASSERT_NE(s, nullptr);
        *s << "hello world";
    }
    {
        auto s = FileUtil::ForceOpenFileStream(path);
        ASSERT_NE(s, nullptr);
        // Writing starts at 0 in the kept content: HELLO replaces five bytes of hello world and
        // the other six remain, so the size is still 11.
        EXPECT_EQ(s->tellp(), 0);
        *s << "HELLO";
    }
    EXPECT_EQ(marlin::testing::TestFiles::Read(path), "HELLO world");
    EXPECT_EQ(FileUtil::GetFileBytesSize(path), 11);
    EXPECT_EQ(FileUtil::GetFileBytesSize(P("none")), 0);
}

TEST_F(FileUtilTest, MoveDeleteAndListFiles) {
    std::ofstream(P("dst.txt")) << "old";
    EXPECT_FALSE(FileUtil::MoveFile(P("src.txt"), P("dst.txt")));  // missing source: untouched
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("dst.txt")), "old");
    std::ofstream(P("src.txt")) << "new";
    EXPECT_TRUE(FileUtil::MoveFile(P("src.txt"), P("dst.txt")));
    EXPECT_EQ(marlin::testing::TestFiles::Read(P("dst.txt")), "new");
    EXPECT_FALSE(fs::exists(P("src.txt")));

    FileUtil::CreateDirectory(P("a/b"));
    std::ofstream(P("a/b/c.bundle")) << "c";
    std::ofstream(P("a/d.txt")) << "d";
    auto files = FileUtil::GetAllFiles(P("a"));
    // Directory iteration has no fixed order. The expected list holds files from subfolders but
    // not the folder b itself.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{P("a/b/c.bundle"), P("a/d.txt")}));
    EXPECT_TRUE(FileUtil::GetAllFiles(P("nowhere")).empty());
    EXPECT_TRUE(FileUtil::DeleteFile(P("a/d.txt")));
    EXPECT_FALSE(fs::exists(P("a/d.txt")));
}

TEST(FileUtilNames, SuffixSplitsAtTheLastDot) {
    struct Case {
        const char* name;
        const char* suffix;
        const char* stem;
    } cases[] = {
        {"a/b.c.txt", ".txt", "a/b.c"},
        {"noext", "", "noext"},
        {"lua.bundle", ".bundle", "lua"},
        {".hidden", ".hidden", ""},
    };
    // A leading dot counts like any other, so .hidden is all suffix with an empty stem; without a
    // dot the whole name is the stem.
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtil::GetFileSuffix(c.name), c.suffix) << c.name;
        EXPECT_EQ(FileUtil::GetFilePathWithoutSuffix(c.name), c.stem) << c.name;
    }
}

}  // namespace

#include "app/GameManager.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Engine.h"

namespace {

class FileUtilCopyTest : public marlin::testing::CoreTest {
protected:
    // Runs the copy to its end on the game manager, within a bounded number of frames.
    bool RunCopy(const std::string& source, const std::string& destination) {
        auto routine = GameLogic::GameManager::Instance()->StartCoroutine(
            ResUpdate::FileUtil::CopyFile(source, destination));
        // 500 steps of 0.02 s make at most 10 s of engine time, and the sleep lets real time pass
        // between them. A true result means that the routine ended, not that the copy worked.
        for (int i = 0; i < 500 && !routine->isDone(); ++i) {
            engine::Engine::Step(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return routine->isDone();
    }
};

TEST_F(FileUtilCopyTest, CopiesFromInsideThePackageOrDirectly) {
    WriteFile("Data/StreamingAssets/Android/files.txt", "listed");
    std::string out = (root_ / "Persistent/copy/files.txt").string();
    // The part after !/assets/ is looked up under Data/StreamingAssets, where the file was written
    // above.
    ASSERT_TRUE(RunCopy("jar:file:///data/app/base.apk!/assets/Android/files.txt", out));
    EXPECT_EQ(marlin::testing::TestFiles::Read(out), "listed");

    std::string direct = WriteFile("plain.txt", "plain");
    ASSERT_TRUE(RunCopy(direct, (root_ / "Persistent/plain.txt").string()));
    EXPECT_EQ(marlin::testing::TestFiles::Read(root_ / "Persistent/plain.txt"), "plain");
}

TEST_F(FileUtilCopyTest, FailuresLogAndWriteNothing) {
    std::string out = (root_ / "Persistent/none.txt").string();
    ASSERT_TRUE(RunCopy("jar:file:///data/app/base.apk!/assets/Android/missing.txt", out));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(CountLogs(engine::LogType::Error, "CopyFile Error: "), 1) << AllLogs();

    std::string source = WriteFile("src.txt", "new");
    std::string existing = WriteFile("Persistent/existing.txt", "old");
    ASSERT_TRUE(RunCopy(source, existing));
    // A direct copy does not overwrite: the old content stays and the failure is logged as one
    // Exception, while the missing package file above logs an Error.
    EXPECT_EQ(marlin::testing::TestFiles::Read(existing), "old");
    EXPECT_EQ(CountLogs(engine::LogType::Exception), 1) << AllLogs();
}

}  // namespace
