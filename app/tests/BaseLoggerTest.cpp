/*
 * Checks the static logger by reading what reaches the engine log. The fixture's capture records
 * the type and text of each line, and the tests compare that list, in order, with the expected
 * one. Level and debug flag are static and outlive a test, so whatever a test changes has to be
 * put back. Further tests cover parsing and naming of levels, and access to the flags from two
 * threads.
 */
#include "app/BaseLogger.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/tests/BaseLoggerCapture.h"

namespace {

using GameCore::BaseLogger;
using GameCore::LogLevel;
using engine::LogType;

class BaseLoggerTest : public ::testing::Test {
protected:
    // Level is shared by the whole process; a test that ended on Off would silence the logger in
    // the tests after it.
    void TearDown() override { BaseLogger::level = LogLevel::All; }
    BaseLoggerCapture capture_;
};

TEST_F(BaseLoggerTest, LevelFiltersEachKind) {
    struct Case {
        LogLevel level;
        bool info, warning, error;
    } cases[] = {
        {LogLevel::All, true, true, true},     {LogLevel::Info, true, true, true},
        {LogLevel::Warn, false, true, true},   {LogLevel::Error, false, false, true},
        {LogLevel::Fatal, false, false, false}, {LogLevel::Off, false, false, false},
    };
    // Each row starts from an empty capture, so the list holds only its own lines. With Warn, for
    // example, Log is dropped and the expected lines are "w", "e" and "always"; LogL is expected
    // even at Off.
    for (const auto& c : cases) {
        capture_.Clear();
        BaseLogger::level = c.level;
        BaseLogger::Log("i");
        BaseLogger::LogWarning("w");
        BaseLogger::LogError("e");
        BaseLogger::LogL("always");
        std::vector<std::pair<LogType, std::string>> expected;
        if (c.info) expected.emplace_back(LogType::Log, "i");
        if (c.warning) expected.emplace_back(LogType::Warning, "w");
        if (c.error) expected.emplace_back(LogType::Error, "e");
        expected.emplace_back(LogType::Log, "always");
        EXPECT_EQ(capture_.Lines(), expected) << static_cast<int>(c.level);
    }
}

TEST_F(BaseLoggerTest, FormatVariantsUseCompositeFormatting) {
    BaseLogger::LogFormat("[GameSetting] logLevel = {0}", "Error");
    BaseLogger::LogWarningFormat("Failed to deleteFile file {0}: {1}", "a.txt", "busy");
    BaseLogger::LogErrorFormat("count {0:d3} of {1}", 7, engine::Value(2.5));
    // The item is never closed, so formatting cannot succeed; the raw text must still be logged
    // rather than lost.
    BaseLogger::LogErrorFormat("broken {0", engine::ValueArray{});  // written as it stands
    BaseLogger::Log(engine::Value(3), nullptr);
    std::vector<std::pair<LogType, std::string>> expected = {
        {LogType::Log, "[GameSetting] logLevel = Error"},
        {LogType::Warning, "Failed to deleteFile file a.txt: busy"},
        {LogType::Error, "count 007 of 2.5"},
        {LogType::Error, "broken {0"},
        {LogType::Log, "3"},
    };
    EXPECT_EQ(capture_.Lines(), expected);
}

TEST_F(BaseLoggerTest, LevelNamesParseIgnoringCase) {
    EXPECT_EQ(GameCore::ParseLogLevel("wArN"), LogLevel::Warn);
    EXPECT_EQ(GameCore::ParseLogLevel("off"), LogLevel::Off);
    EXPECT_FALSE(GameCore::ParseLogLevel("verbose"));
    EXPECT_STREQ(GameCore::LogLevelName(LogLevel::Fatal), "Fatal");
    // 9 is outside the named levels and must give an empty string, not a null pointer, since
    // EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(GameCore::LogLevelName(static_cast<LogLevel>(9)), "");
}

TEST_F(BaseLoggerTest, FlagsAreSafeToReadWhileAnotherThreadWrites) {
    std::thread writer([] {
        for (int i = 0; i < 1000; ++i) {
            BaseLogger::isDebug = (i % 2) == 0;
            BaseLogger::level = (i % 2) ? LogLevel::Error : LogLevel::Off;
        }
    });
    // Every level read is one that was set: the start value or one the writer stored.
    int unexpected = 0;
    for (int i = 0; i < 1000; ++i) {
        const LogLevel seen = BaseLogger::level.load();
        if (seen != LogLevel::All && seen != LogLevel::Error && seen != LogLevel::Off) ++unexpected;
        (void)BaseLogger::isDebug.load();
    }
    // Joining first makes the final values certain: the last pass has i = 999, which is odd, so
    // isDebug ends false and level ends at Error.
    writer.join();
    EXPECT_EQ(unexpected, 0);
    // Once the writer is done its last values are what every reader sees.
    EXPECT_FALSE(BaseLogger::isDebug.load());
    EXPECT_EQ(BaseLogger::level.load(), LogLevel::Error);
    EXPECT_TRUE(BaseLogger::Allows(LogLevel::Fatal));
    // TearDown restores only the level, so the debug flag is put back here.
    BaseLogger::isDebug = false;
}

}  // namespace
