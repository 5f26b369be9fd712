/*
 * Checks the crash reporter by what it leaves on disk and how the process ends. Handled reports
 * are written in the test process itself, while real crashes happen in forked children, so that
 * the parent can read both the child's wait status and the reports folder. The reporter is reached
 * through static methods, so the fixture resets it after each test to keep one test's set-up from
 * leaking into the next.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/crash/CrashReporter.h"
#include "tests/support/ScratchFolder.h"

namespace crash {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Passing an error_code makes a folder that was never created give an empty list instead of an
// exception, so the caller's size check reports the failure. The order of the entries is
// unspecified.
std::vector<std::filesystem::path> Reports(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

class CrashReporterTest : public ::testing::Test {
protected:
    void TearDown() override { CrashReporter::ResetForTests(); }
    marlin::testing::ScratchFolder scratch_;
};

TEST_F(CrashReporterTest, HandledReportsNeedInitAndTellTheListener) {
    // These two calls must come before Init: they check that the reporter refuses to work without
    // it.
    EXPECT_FALSE(CrashReporter::ReportHandledException("t", "m", "s"));
    EXPECT_FALSE(CrashReporter::EnableUncaughtExceptionHandler());
    ASSERT_TRUE(CrashReporter::Init("app-1", scratch_.P("reports")));
    std::string heard;
    CrashReporter::SetReportListener([&](const std::string& path) { heard = path; });
    auto path = CrashReporter::ReportHandledException("title", "message", "stack");
    ASSERT_TRUE(path);
    EXPECT_EQ(heard, *path);
    // The expected text is 13 + 17 + 12 = 42 characters long, which stops just before the "1" of
    // the application id.
    EXPECT_EQ(ReadAll(*path).substr(0, 42), "title: title\nmessage: message\napp id: app-");
    // The same three texts again, so only the file name can tell the two reports apart.
    auto second = CrashReporter::ReportHandledException("title", "message", "stack");
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *path) << "reports never overwrite each other";
}

TEST_F(CrashReporterTest, AReportsFolderThatCannotBeMadeIsRefused) {
    // The temporary stream closes at the end of the statement, leaving a regular file where Init
    // needs a parent folder.
    std::ofstream(scratch_ / "file") << "x";
    EXPECT_FALSE(CrashReporter::Init("app", scratch_.P("file/reports")));
    EXPECT_FALSE(CrashReporter::IsInitialized());
}

// A child process crashes for real; its report must be there and the signal's default action
// must still end it.
TEST_F(CrashReporterTest, AFatalSignalLeavesABacktraceReportAndStillKillsTheProcess) {
    const std::string folder = scratch_.P("reports");
    struct Case {
        const char* label;
        int signal;
        bool throwInstead;
    };
    // An uncaught exception also ends in SIGABRT, because std::terminate aborts by default; the
    // flag tells the two SIGABRT cases apart.
    const Case cases[] = {{"segmentation fault", SIGSEGV, false}, {"abort", SIGABRT, false},
                          {"uncaught exception", SIGABRT, true}};
    for (const auto& c : cases) {
        // Clears the previous case's reports, so the counts below cover this child alone.
        std::filesystem::remove_all(folder);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // _exit skips the exit handlers and buffered output the child inherited from the test
            // runner. Code 3 means the set-up failed, and the parent's WIFSIGNALED check then
            // fails and prints the status.
            if (!CrashReporter::Init("app-crash", folder) || !CrashReporter::EnableUncaughtExceptionHandler()) _exit(3);
            if (c.throwInstead) {
                // Escaping a thread's function, where no test harness catches it.
                std::thread([] { throw std::runtime_error("nobody caught this"); }).join();
            }
            raise(c.signal);
            // Reached only when the signal did not end the process.
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.label << ": status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.label;
        if (c.throwInstead) {
            auto reports = Reports(folder, "exception-");
            ASSERT_EQ(reports.size(), 1u) << c.label;
            EXPECT_NE(ReadAll(reports[0]).find("title: uncaught exception\nmessage: nobody caught this"), std::string::npos);
            // The abort that follows an uncaught exception is itself a handled signal, so a second
            // report could appear here.
            EXPECT_TRUE(Reports(folder, "crash-").empty()) << "one report per crash";
        } else {
            auto reports = Reports(folder, "crash-" + std::to_string(child) + "-");
            ASSERT_EQ(reports.size(), 1u) << c.label;
            std::string text = ReadAll(reports[0]);
            EXPECT_NE(text.find("fatal signal: " + std::to_string(c.signal)), std::string::npos) << text;
            EXPECT_NE(text.find("app id: app-crash"), std::string::npos) << text;
            EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
            // The heading is 11 characters long, so this asks for at least two more characters
            // after it.
            EXPECT_GT(text.size(), text.find("backtrace:\n") + 12) << "frames were written";
        }
    }
}

}  // namespace
}  // namespace crash
