/*
 * Checks how XDebug::Log formats lines, keeps its history, obeys its switches and reacts to a
 * mouse gesture. A list of values becomes one stamped line, which goes to logList and, if
 * isEnabled and the logger level permit, to the engine log that the fixture records. The clock is
 * replaced in SetUp so that stamps can be compared exactly. The gesture is handled by an update
 * event that the first log call adds to the GameManager, so the gesture tests log a line first and
 * then step the engine.
 */
#include <chrono>
#include <ctime>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/GameManager.h"
#include "app/XDebug.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

namespace {

using engine::LogType;
using engine::Value;
using engine::ValueArray;
using XDebug::Log;

// 14:05:09.1234 today, local time.
std::chrono::system_clock::time_point LocalMoment(int hour, int minute, int second, int tenThousandths) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out daylight saving for the new hour. The flag copied from the present
    // moment could be wrong for it and shift the result by an hour.
    local.tm_isdst = -1;
    // One unit is 100 microseconds, so 1234 adds 123,400 microseconds, which is .1234 of a second.
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::microseconds(tenThousandths * 100);
}

class XDebugTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Log::SetClock([] { return LocalMoment(14, 5, 9, 1234); });
    }
};

TEST_F(XDebugTest, FormatStrJoinsWithSeparatorAndNamesNulls) {
    struct Case {
        // A pointer, so that no list at all can be told from an empty one: the first gives the
        // [NULL] text, the second an empty string. The arrays must outlive the table.
        const ValueArray* args;
        const char* expected;
    };
    const ValueArray one{Value("abc")};
    const ValueArray withNull{Value("a"), Value()};
    const ValueArray mixed{Value(1), Value(true), Value(2.5)};
    const ValueArray empty{};
    const Case cases[] = {
        {nullptr, "[NULL]   "},
        {&one, "abc , "},
        {&withNull, "a , [NULL] , "},
        {&mixed, "1 , True , 2.5 , "},
        {&empty, ""},
    };
    // The separator follows each value, the last one included; removing it is left to the callers
    // that want that.
    for (const auto& c : cases) EXPECT_EQ(Log::getFormatStr(c.args), c.expected);
}

TEST_F(XDebugTest, LineCarriesTimeStampAndDropsLastSeparator) {
    Log::l(ValueArray{Value("abc")});
    Log::l(Log::RED, ValueArray{Value("a"), Value()});
    Log::l(ValueArray{});
    ASSERT_EQ(Log::logList.size(), 3u);
    EXPECT_EQ(Log::logList[0].str, "[14:05:09:1234] : abc");
    EXPECT_EQ(Log::logList[0].color, Log::WHITE);
    EXPECT_EQ(Log::logList[1].str, "[14:05:09:1234] : a , [NULL]");
    EXPECT_EQ(Log::logList[1].color, Log::RED);
    // An empty list has no separator to drop, so the stamp and its colon remain as a line of their
    // own.
    EXPECT_EQ(Log::logList[2].str, "[14:05:09:1234] : ");
    EXPECT_EQ(CountLogs(LogType::Log, "[14:05:09:1234] : abc"), 1);
}

TEST_F(XDebugTest, HiddenLineUsesTwelveHourClockAndStaysOutOfTheLog) {
    Log::lHide(ValueArray{Value("x")});
    ASSERT_EQ(Log::logList.size(), 1u);
    // The three escaped bytes are the UTF-8 form of the full-width colon, used here for all but
    // the first separator. The literal is split after them because a hex escape would otherwise
    // swallow the digits that follow.
    EXPECT_EQ(Log::logList[0].str, "[02:05\xEF\xBC\x9A" "09\xEF\xBC\x9A" "1234] : x");
    EXPECT_EQ(CountLogs(LogType::Log, "x"), 0);
    // Midnight shows as 12 on the twelve-hour clock, and the fraction is padded to four digits: 5
    // becomes 0005.
    EXPECT_EQ(Log::FormatTime(LocalMoment(0, 7, 3, 5), true), "12:07\xEF\xBC\x9A" "03\xEF\xBC\x9A" "0005");
}

TEST_F(XDebugTest, EnabledSwitchControlsHistoryAndEngineLog) {
    // At -1 lines are kept in the history but not sent to the engine log; at -2 they go to
    // neither; at 0 they go to both.
    Log::isEnabled = -1;
    Log::l(ValueArray{Value("kept")});
    EXPECT_EQ(Log::logList.size(), 1u);
    EXPECT_EQ(CountLogs(LogType::Log, "kept"), 0);
    Log::isEnabled = -2;
    Log::l(ValueArray{Value("dropped")});
    EXPECT_EQ(Log::logList.size(), 1u);
    Log::isEnabled = 0;
    GameCore::BaseLogger::level = GameCore::LogLevel::Warn;  // information filtered by the logger
    Log::l(ValueArray{Value("quiet")});
    // The logger level filters only the engine log, so the history still grows.
    EXPECT_EQ(Log::logList.size(), 2u);
    EXPECT_EQ(CountLogs(LogType::Log, "quiet"), 0);
}

TEST_F(XDebugTest, HistoryEmptiedOnceItExceedsMaxCount) {
    Log::maxCount = 2;
    for (int i = 0; i < 3; ++i) Log::l(ValueArray{Value(i)});
    EXPECT_EQ(Log::logList.size(), 3u);
    // The limit is tested before a line is added. The third line found 2 entries, not more than
    // maxCount, and made it 3; this one finds 3, empties the list and then adds itself.
    Log::l(ValueArray{Value("next")});
    ASSERT_EQ(Log::logList.size(), 1u);
    EXPECT_EQ(Log::logList[0].str, "[14:05:09:1234] : next");
}

TEST_F(XDebugTest, ErrorAndWarningKeepSeparatorAndFollowLevel) {
    // Errors and warnings carry no time stamp and keep the trailing separator, unlike the lines
    // from Log::l.
    Log::error(ValueArray{Value("boom")});
    Log::warning(ValueArray{Value("careful")});
    EXPECT_EQ(Logs(LogType::Error), std::vector<std::string>{"boom , "});
    EXPECT_EQ(Logs(LogType::Warning), std::vector<std::string>{"careful , "});
    GameCore::BaseLogger::level = GameCore::LogLevel::Error;
    Log::warning(ValueArray{Value("hidden")});
    Log::error(ValueArray{Value("shown")});
    GameCore::BaseLogger::level = GameCore::LogLevel::Fatal;
    Log::error(ValueArray{Value("gone")});
    EXPECT_EQ(CountLogs(LogType::Warning, "hidden"), 0);
    EXPECT_EQ(CountLogs(LogType::Error, "shown"), 1);
    EXPECT_EQ(CountLogs(LogType::Error, "gone"), 0);
}

TEST_F(XDebugTest, FirstUseHooksTheGestureOnTheGameManager) {
    Log::l(ValueArray{Value("first")});
    auto manager = GameLogic::GameManager::Existing();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->UpdateEventCount(), 1u);
    Log::l(ValueArray{Value("second")});
    // The hook is added once, not per line; otherwise each logged line would put one more callback
    // into every frame.
    EXPECT_EQ(manager->UpdateEventCount(), 1u);
}

class XDebugGestureTest : public XDebugTest {
protected:
    // Press at (pressX, pressY), release at (releaseX, releaseY), fractions of the screen with
    // y measured from the bottom as the engine reports it.
    void Gesture(double pressX, double pressY, double releaseX, double releaseY) {
        // Working in fractions keeps the corner cases independent of the actual screen size.
        const double w = engine::Screen::width();
        const double h = engine::Screen::height();
        engine::Input::SetMousePosition({static_cast<float>(pressX * w), static_cast<float>(pressY * h), 0});
        engine::Input::PressMouseButton(0);
        // Press and release each need a frame of their own. Without this step the press position
        // would be overwritten before any update had seen it.
        engine::Engine::Step(0.02);
        engine::Input::SetMousePosition({static_cast<float>(releaseX * w), static_cast<float>(releaseY * h), 0});
        engine::Input::ReleaseMouseButton(0);
        engine::Engine::Step(0.02);
    }
};

TEST_F(XDebugGestureTest, BottomLeftToTopRightTogglesFullAndErrorsOnly) {
    struct Case {
        double pressX, pressY, releaseX, releaseY;
        GameCore::LogLevel levelAfter;
        bool tLogAfter;
    };
    // Each case starts from level All and isOpenTLog false.
    const Case cases[] = {
        {0.05, 0.05, 0.95, 0.95, GameCore::LogLevel::Error, true},  // the gesture
        {0.05, 0.05, 0.5, 0.5, GameCore::LogLevel::All, false},     // released mid-screen
        {0.5, 0.5, 0.95, 0.95, GameCore::LogLevel::All, false},     // pressed mid-screen
        {0.05, 0.95, 0.95, 0.05, GameCore::LogLevel::All, false},   // top-left to bottom-right
    };
    Log::l(ValueArray{Value("hook")});
    for (const auto& c : cases) {
        // Reset for each row, because the first one leaves level Error and the flag set, which
        // would hide a wrong result in the rows after it.
        GameCore::BaseLogger::level = GameCore::LogLevel::All;
        GameLogic::AppConst::isOpenTLog = false;
        Gesture(c.pressX, c.pressY, c.releaseX, c.releaseY);
        EXPECT_EQ(GameCore::BaseLogger::level.load(), c.levelAfter) << c.pressX << "," << c.pressY;
        EXPECT_EQ(GameLogic::AppConst::isOpenTLog, c.tLogAfter);
        // The press mark must be cleared after a failed attempt too, or a later release in the top
        // right corner could complete an old press.
        EXPECT_FALSE(Log::mIsDownOpenDebug);
    }
}

TEST_F(XDebugGestureTest, FromAnyOtherLevelTheGestureGoesToAll) {
    Log::l(ValueArray{Value("hook")});
    GameCore::BaseLogger::level = GameCore::LogLevel::Warn;
    Gesture(0.05, 0.05, 0.95, 0.95);
    EXPECT_EQ(GameCore::BaseLogger::level.load(), GameCore::LogLevel::All);
    // The same gesture now starts from All and goes to Error, so repeating it switches and does
    // not stick at All.
    Gesture(0.05, 0.05, 0.95, 0.95);
    EXPECT_EQ(GameCore::BaseLogger::level.load(), GameCore::LogLevel::Error);
}

}  // namespace
