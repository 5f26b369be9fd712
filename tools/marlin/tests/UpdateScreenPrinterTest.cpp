/*
 * Tests what the update screen's printer writes and which button it presses. The formatting
 * functions are called directly with fixed numbers; the other tests open the real screen through a
 * fixture, report update states to it and call OnFrame by hand in place of the frame hook. The
 * printer writes to a temporary file, which is read back once the frames are done.
 */
#include "tools/marlin/UpdateScreenPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hotupdate/ResourcesUpdateState.h"
#include "hotupdate/tests/UpdateScreenFixture.h"

namespace marlin_cli {
namespace {

using ResUpdate::ResourcesUpdateState;

TEST(UpdateScreenPrinterTest, ProgressLineShowsPercentBarBytesSpeedAndTimeLeft) {
    // A quarter of 8 cells is 2. The fraction 2.0 is clamped to 1 and fills the bar.
    EXPECT_EQ(UpdateScreenPrinter::ProgressBar(0.25, 8), "[##------]");
    EXPECT_EQ(UpdateScreenPrinter::ProgressBar(2.0, 4), "[####]");
    EXPECT_EQ(UpdateScreenPrinter::ProgressBar(std::nan(""), 4), "[----]");

    ResUpdate::ResUpdateProgress p;
    p.Size = 1048576;
    p.TotalSize = 4194304;
    p.LoadSpeed = 256;  // KB/s: 3 MB left = 12 s
    EXPECT_EQ(UpdateScreenPrinter::ProgressLine(p, 8), " 25.0% [##------] 1.00 / 4.00 MB  256.0 KB/s  12 s left");
    p.LoadSpeed = 0;
    EXPECT_EQ(UpdateScreenPrinter::ProgressLine(p, 8), " 25.0% [##------] 1.00 / 4.00 MB  0.0 KB/s  --");
    p.LoadSpeed = 10;  // 307.2 s
    // 3072 KB left at 10 KB/s is 307.2 s, rounded up to 308 s, which is 5 min 08 s.
    EXPECT_NE(UpdateScreenPrinter::ProgressLine(p, 8).find("5 min 08 s left"), std::string::npos);
    p.Size = 512;
    p.TotalSize = 2048;  // below a megabyte: kilobytes
    EXPECT_NE(UpdateScreenPrinter::ProgressLine(p, 8).find(" 0.5 / 2.0 KB "), std::string::npos);

    // The printed number is the button's position in the list, counted from 1, not the 2 stored
    // with the button.
    const auto lines = UpdateScreenPrinter::BoxLines("Failed.", {{2, "Retry"}});
    EXPECT_EQ(lines, (std::vector<std::string>{"Failed.", "  [1] Retry"}));
}

// Adds a temporary output file to the screen fixture, so each test gets an empty one.
class UpdateScreenPrinterScreenTest : public marlin::testing::UpdateScreenTest {
protected:
    // What the printer wrote so far.
    std::string Printed() {
        // The same stream is written by the printer and read here, so it must be flushed and
        // repositioned before the switch to reading.
        std::fflush(out);
        std::rewind(out);
        std::string text;
        // The character is held in an int so that EOF stays distinct from a byte of 0xff.
        for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    // A printer is local to its test body and so is already destroyed when the stream is closed
    // here.
    void TearDown() override {
        if (out) std::fclose(out);
        UpdateScreenTest::TearDown();
    }
    FILE* out = std::tmpfile();
};

TEST_F(UpdateScreenPrinterScreenTest, PlainLinesForTipsProgressAndTheBoxAndAnAnswerPressesAButton) {
    UpdateScreenPrinter printer({.terminal = false, .answer = 1, .out = out});
    auto panel = Open();
    ASSERT_TRUE(panel);
    Report(ResourcesUpdateState::GetGameConfigs);
    printer.OnFrame();
    printer.OnFrame();  // nothing changed: nothing printed
    auto progress = std::make_shared<ResUpdate::ResUpdateProgress>();
    progress->TotalNum = 2;
    progress->TotalSize = 2097152;
    progress->Size = 1048576;
    progress->LoadSpeed = 512;
    Report(ResourcesUpdateState::UpdateResourcesProgress, engine::Value::FromObject(progress));
    printer.OnFrame();
    Report(ResourcesUpdateState::UpdateResourcesFailed, {}, true);
    // Taken after the failure is reported and before the frame, so the one extra run can only come
    // from the button press inside OnFrame.
    const int runs = updateRuns;
    printer.OnFrame();
    EXPECT_EQ(updateRuns, runs + 1) << "--answer 1 pressed Retry";
    EXPECT_FALSE(panel->msgBox->IsShown());
    const std::string printed = Printed();
    // The second OnFrame added no line. 1 of 2 MB gives 50%, or 12 of the bar's 24 cells, and 1024
    // KB left at 512 KB/s gives 2 s.
    EXPECT_EQ(printed,
              "update: " + Text(GameLogic::more_language::GET_RESOURCES_SETTINGS) + "\n"
              "update:  50.0% [############------------] 1.00 / 2.00 MB  512.0 KB/s  2 s left\n"
              "update: " + Text(GameLogic::more_language::DOWNlOAD_RESOURCES_FILE_FAILED_CONFIRM_WIFI) + "\n"
              "update:   [1] " + Text(GameLogic::more_language::RETRY) + "\n"
              "update: pressing [1] " + Text(GameLogic::more_language::RETRY) + "\n");
}

TEST_F(UpdateScreenPrinterScreenTest, WithoutAnAnswerTheBoxWaits) {
    UpdateScreenPrinter printer({.terminal = false, .answer = std::nullopt, .out = out});
    auto panel = Open();
    Report(ResourcesUpdateState::GetGameConfigsFailed, {}, true);
    // Several frames show both that the box stays open and that it is not printed again on each
    // look.
    for (int i = 0; i < 5; ++i) printer.OnFrame();
    EXPECT_TRUE(panel->msgBox->IsShown());
    EXPECT_EQ(updateRuns, 1);
    const std::string printed = Printed();
    EXPECT_EQ(printed.find("pressing"), std::string::npos);
    // The first and last occurrence coincide, so the button line appears once.
    EXPECT_EQ(printed.find("  [1] "), printed.rfind("  [1] ")) << "the box is printed once";
}

}  // namespace
}  // namespace marlin_cli
