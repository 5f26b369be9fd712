// The pieces of `marlin run` that report: the summary's line and JSON, the colour decision and
// the package check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/marlin/OutputOptions.h"
#include "tools/marlin/PackageCheck.h"
#include "tools/marlin/RunSummary.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using marlin_cli::RunSummary;
using marlin_cli::StopReason;

TEST(RunSummaryTest, OneLineSaysFramesTimeWhyAndCounts) {
    struct Case {
        RunSummary summary;
        std::string line;
    };
    // Built by field name because its counts and signal name lie outside the four leading values
    // that the other cases list.
    RunSummary signal;
    signal.frames = 1;
    signal.gameSeconds = 0.033;
    signal.reason = StopReason::Signal;
    signal.signalName = "SIGINT";
    signal.warnings = 1;
    signal.errors = 2;
    // The leading values are frames, game seconds, wall seconds and reason. Wall time stays out of
    // this line: the first case runs 10.2 s but prints 10.00, its game time.
    const std::vector<Case> cases = {
        {RunSummary{300, 10, 10.2, StopReason::FrameLimit}, "marlin run: 300 frames, 10.00 s game time, stopped: frame limit, 0 warnings, 0 errors"},
        {RunSummary{5, 0.5, 0, StopReason::TimeLimit}, "marlin run: 5 frames, 0.50 s game time, stopped: time limit, 0 warnings, 0 errors"},
        {RunSummary{9, 2, 0, StopReason::TimedOut}, "marlin run: 9 frames, 2.00 s game time, stopped: time-out, 0 warnings, 0 errors"},
        {signal, "marlin run: 1 frame, 0.03 s game time, stopped: signal (SIGINT), 1 warning, 2 errors"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.summary.Line(), c.line);
}

TEST(RunSummaryTest, TrafficLineSaysWhatWasDownloadedAndExchanged) {
    RunSummary none;
    none.wallSeconds = 0.5;
    RunSummary some;
    some.filesDownloaded = 1;
    some.bytesDownloaded = 2048;
    some.downloadsFailed = 2;
    some.messagesSent = 1;
    some.messagesReceived = 7;
    some.wallSeconds = 3.456;
    // Kilobytes are 1024 bytes, so 2048 prints as 2.0 KB, and 3.456 s rounds to 3.46. A count of
    // one takes the singular: "1 file", "1 message".
    EXPECT_EQ(none.TrafficLine(), "marlin run: downloaded 0 files, 0 bytes (0.0 KB), 0 failed; 0 messages sent, 0 received; 0.50 s");
    EXPECT_EQ(some.TrafficLine(), "marlin run: downloaded 1 file, 2048 bytes (2.0 KB), 2 failed; 1 message sent, 7 received; 3.46 s");
}

TEST(RunSummaryTest, JsonCarriesTheSameForCi) {
    RunSummary summary{42, 1.5, 0.25, StopReason::Error};
    summary.errors = 1;
    summary.firstError = "bad \xff byte";  // not UTF-8: still a valid document
    summary.exitStatus = 1;
    summary.filesDownloaded = 3;
    summary.bytesDownloaded = 4096;
    summary.downloadsFailed = 1;
    summary.messagesSent = 9;
    summary.messagesReceived = 8;
    // Parsing is itself a check: the parser throws on invalid UTF-8, so the stray byte in
    // firstError must not reach the document raw.
    const auto json = nlohmann::json::parse(summary.Json());
    EXPECT_EQ(json["filesDownloaded"], 3);
    EXPECT_EQ(json["bytesDownloaded"], 4096);
    EXPECT_EQ(json["downloadsFailed"], 1);
    EXPECT_EQ(json["messagesSent"], 9);
    EXPECT_EQ(json["messagesReceived"], 8);
    EXPECT_EQ(json["frames"], 42);
    EXPECT_EQ(json["gameSeconds"], 1.5);
    EXPECT_EQ(json["stopped"], "error");
    EXPECT_EQ(json["errors"], 1);
    EXPECT_EQ(json["exitStatus"], 1);
    // Only the start of the text is compared, which leaves open how the bad byte is represented.
    EXPECT_EQ(json["firstError"].get<std::string>().find("bad "), 0u);
    // The run stopped on an error, so the signal key must be absent altogether, not present and
    // empty.
    EXPECT_FALSE(json.contains("signal"));
}

TEST(OutputOptionsTest, ColourFollowsTheOptionAndNoColor) {
    marlin_cli::OutputOptions options;
    // A temporary file's descriptor is never a terminal, so "auto" has to answer no colour here,
    // with or without NO_COLOR.
    const int notATerminal = fileno(tmpfile());
    struct Case {
        const char* color;
        const char* noColor;  // null: unset
        bool expected;
    };
    const std::vector<Case> cases = {
        {"always", "1", true},  {"never", nullptr, false}, {"auto", nullptr, false},
        {"auto", "1", false},   {"always", nullptr, true},
    };
    // The environment belongs to the whole process, so each case sets or clears NO_COLOR itself
    // and inherits nothing from the case before. An explicit "always" wins even over NO_COLOR=1.
    for (const Case& c : cases) {
        options.color = c.color;
        if (c.noColor) setenv("NO_COLOR", c.noColor, 1); else unsetenv("NO_COLOR");
        EXPECT_EQ(options.UseColour(notATerminal), c.expected) << c.color << " NO_COLOR=" << (c.noColor ? c.noColor : "-");
    }
    setenv("NO_COLOR", "", 1);
    EXPECT_FALSE(marlin_cli::NoColorRequested());  // empty counts as unset
    setenv("NO_COLOR", "yes", 1);
    EXPECT_TRUE(marlin_cli::NoColorRequested());
    // Leaves the variable unset for tests that run later in the same process.
    unsetenv("NO_COLOR");
}

// Builds a package one piece at a time and expects the complaint about the next missing piece at
// each stage, until the list is empty. The order of the steps matters, since every check relies on
// what was created before it.
TEST(PackageCheckTest, NamesWhatAPackageLacks) {
    const marlin::testing::ScratchFolder scratch;
    const fs::path root = scratch / "package";
    // Creates the parent folders first, because opening a stream does not. The stream is a
    // temporary, so the file is flushed and closed before the next check looks at it.
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    // Joins all problems into one string, so a check can search for one message whatever its
    // position, and an empty string means no problems.
    auto problems = [&] {
        std::string all;
        for (const auto& p : marlin_cli::PackageCheck::Problems(root)) all += p + "\n";
        return all;
    };
    EXPECT_NE(problems().find("does not exist"), std::string::npos);
    fs::create_directories(root);
    EXPECT_NE(problems().find("no platform folder"), std::string::npos);
    fs::create_directories(root / "Android");
    EXPECT_NE(problems().find("gameSetting.txt is missing"), std::string::npos);
    EXPECT_NE(problems().find("no resource path table"), std::string::npos);
    // With luaBundleMode false the scripts must exist as loose files, which is why the next check
    // still reports that there are none.
    write("Android/Resources/gameSetting.txt", R"({"luaBundleMode": false})");
    write("Android/lzma/resconfigs.bundle", "x");
    EXPECT_NE(problems().find("no scripts: "), std::string::npos);
    // An empty script is enough to satisfy the check.
    write("ManagedResources/~Lua/Main.lua", "");
    EXPECT_EQ(problems(), "");
    // Scripts from bundles need no loose files.
    fs::remove_all(root / "ManagedResources");
    // Opening the stream truncates the old file, so this replaces the setting. With the mode true,
    // the package passes although its script folder was just removed.
    write("Android/Resources/gameSetting.txt", R"({"luaBundleMode": true})");
    EXPECT_EQ(problems(), "");
}

}  // namespace
