/*
 * Checks how GameSettings turns a JSON settings file into typed values and passes them on to
 * AppConst and the logger. The table tests call the static getters directly and compare both the
 * value and the warning text. The other tests write the file and then add the component, which
 * reads it during AddComponent, so the file and any installed hooks must be in place before that
 * call. A later engine step shows that the stored record overwrites changes made in between.
 */
#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/GameSettings.h"
#include "app/MiniJSON.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using engine::LogType;
using GameCore::LogLevel;
using GameLogic::AppConst;
using GameLogic::GameSettings;

class GameSettingsTest : public marlin::testing::CoreTest {
protected:
    // Returned by value because the decoded Value is a temporary that ends with this statement.
    static engine::ValueObject Table(const char* json) { return MiniJSON::jsonDecode(json).AsObject(); }

    std::shared_ptr<GameSettings> StartWith(const std::string& settingsJson) {
        // The file has to be written first: callers check the results straight after this returns,
        // without running a frame.
        WritePackaged("Resources/gameSetting.txt", settingsJson);
        return engine::GameObject::Create("Settings")->AddComponent<GameSettings>();
    }
};

// Text is accepted in any case and with spaces around it, so " false " reads as false without a
// warning. A number or null is not converted: even 1 gives false and a format warning, which
// differs from the missing-key warning.
TEST_F(GameSettingsTest, BooleanKeys) {
    struct Case {
        const char* json;
        bool expected;
        const char* warning;  // "" when none
    };
    const Case cases[] = {
        {R"({"k": true})", true, ""},
        {R"({"k": false})", false, ""},
        {R"({"k": "TRUE"})", true, ""},
        {R"({"k": " false "})", false, ""},
        {R"({})", false, "[GameSetting] 缺失key:k => false"},
        {R"({"k": "yes"})", false, "[GameSetting] k 格式错误 => false"},
        {R"({"k": 1})", false, "[GameSetting] k 格式错误 => false"},
        {R"({"k": null})", false, "[GameSetting] k 格式错误 => false"},
    };
    for (const auto& c : cases) {
        // Warnings from the case before would still be in the log, and the comparison below is
        // against the whole list, so an extra warning fails too.
        ClearLogs();
        EXPECT_EQ(GameSettings::GetBool(Table(c.json), "k"), c.expected) << c.json;
        const auto warnings = Logs(LogType::Warning);
        if (*c.warning) {
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << c.json;
        } else {
            EXPECT_TRUE(warnings.empty()) << c.json;
        }
    }
}

// Fractions are cut toward zero, so 101.9 gives 101 and -3.7 gives -3. Text must be a whole number
// that fits 32 bits: "-12" works, while "7.5" and "99999999999" fall back to 0 with a format
// warning. The JSON number 1e12 is also too large for 32 bits and ends the same way.
TEST_F(GameSettingsTest, NumberKeys) {
    struct Case {
        const char* json;
        int32_t expected;
        const char* warning;
    };
    const Case cases[] = {
        {R"({"k": 7})", 7, ""},
        {R"({"k": 101.9})", 101, ""},
        {R"({"k": -3.7})", -3, ""},
        {R"({"k": "7"})", 7, ""},
        {R"({"k": "-12"})", -12, ""},
        {R"({})", 0, "[GameSetting] 缺失key:k => 0"},
        {R"({"k": true})", 0, "[GameSetting] k 格式错误 => 0"},
        {R"({"k": "7.5"})", 0, "[GameSetting] k 格式错误 => 0"},
        {R"({"k": "99999999999"})", 0, "[GameSetting] k 格式错误 => 0"},
        {R"({"k": 1e12})", 0, "[GameSetting] k 格式错误 => 0"},
    };
    for (const auto& c : cases) {
        ClearLogs();
        EXPECT_EQ(GameSettings::GetInt(Table(c.json), "k"), c.expected) << c.json;
        const auto warnings = Logs(LogType::Warning);
        if (*c.warning) {
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << c.json;
        } else {
            EXPECT_TRUE(warnings.empty()) << c.json;
        }
    }
}

TEST_F(GameSettingsTest, StringKeys) {
    EXPECT_EQ(GameSettings::GetString(Table(R"({"k": "Warn"})"), "k"), "Warn");
    // A null value and a missing key both give an empty string, but only the missing key is worth
    // a warning.
    EXPECT_EQ(GameSettings::GetString(Table(R"({"k": null})"), "k"), "");
    EXPECT_EQ(GameSettings::GetString(Table(R"({"k": true})"), "k"), "True");
    // Must stand before the missing-key lookup, which adds the one warning expected at the end.
    EXPECT_TRUE(Logs(LogType::Warning).empty());
    EXPECT_EQ(GameSettings::GetString(Table(R"({})"), "k"), "");
    EXPECT_EQ(Logs(LogType::Warning), std::vector<std::string>{"[GameSetting] 缺失key:k => 空串"});
}

TEST_F(GameSettingsTest, LogLevelNamesAnyCaseElseError) {
    struct Case {
        const char* json;
        LogLevel expected;
    };
    const Case cases[] = {
        {R"({"logLevel": "warn"})", LogLevel::Warn},
        {R"({"logLevel": "ALL"})", LogLevel::All},
        {R"({"logLevel": "verbose"})", LogLevel::Error},
        {R"({})", LogLevel::Error},
    };
    for (const auto& c : cases) {
        FreshEngine();
        auto settings = StartWith(c.json);
        EXPECT_EQ(settings->settingInfo.logLevel, c.expected) << c.json;
        EXPECT_EQ(GameCore::BaseLogger::level.load(), c.expected) << c.json;
    }
    // Only the last of the four cases lacks the key. The unknown name "verbose" also ends as Error
    // but does not add this warning.
    EXPECT_EQ(CountLogs(LogType::Warning, "[GameSetting] 缺失key:logLevel => 空串"), 1);
}

TEST_F(GameSettingsTest, CreationReadsFileAndFillsAppConstBeforeAnyStart) {
    // isUpdate and originLan are written as strings and still arrive as true and 2, so the lenient
    // text forms work in the file as well.
    auto settings = StartWith(R"({"isDebug": true, "logLevel": "info", "bundleMode": true, "isUpdate": "true",
        "isSDKLogin": false, "originLan": "2", "isRecordGuild": true, "isOpenGM": true})");
    // No frame has run yet, so these values must already be in place when AddComponent returns.
    EXPECT_TRUE(AppConst::bundleMode);
    EXPECT_TRUE(AppConst::isUpdate);
    EXPECT_TRUE(AppConst::isRecordGuild);
    EXPECT_TRUE(AppConst::isOpenGM);
    EXPECT_FALSE(AppConst::isSDKLogin);
    EXPECT_EQ(AppConst::originLan, 2);
    EXPECT_TRUE(GameCore::BaseLogger::isDebug.load());
    EXPECT_EQ(engine::Application::targetFrameRate(), AppConst::GameFrameRate);
    EXPECT_EQ(CountLogs(LogType::Log, "[GameSetting] logLevel = Info"), 1);
    EXPECT_EQ(CountLogs(LogType::Log, "[GameSetting] bundleMode = True"), 1);
    EXPECT_EQ(CountLogs(LogType::Log, "[GameSetting] isSDKLogin = False"), 1);
    EXPECT_EQ(CountLogs(LogType::Log, "[GameSetting] originLan = 2"), 1);
    // Asked for only while isOpenGM is on.
    EXPECT_EQ(CountLogs(LogType::Warning, "缺失key:isOpenLog"), 1);
}

TEST_F(GameSettingsTest, RecordRevertsScriptChangesEveryFrame) {
    auto settings = StartWith(R"({"logLevel": "warn", "bundleMode": true})");
    AppConst::bundleMode = false;
    AppConst::isOpenTLog = true;
    GameCore::BaseLogger::level = LogLevel::All;
    // One frame is enough to write the record back over AppConst and the logger level. isOpenTLog
    // is not in the file, so its recorded value is false and the change to true is undone as well.
    engine::Engine::Step(0.02);
    EXPECT_TRUE(AppConst::bundleMode);
    EXPECT_FALSE(AppConst::isOpenTLog);
    EXPECT_EQ(GameCore::BaseLogger::level.load(), LogLevel::Warn);
}

TEST_F(GameSettingsTest, UnreadableFileKeepsConfiguredRecord) {
    // The second text is valid JSON but not an object, and it is reported in the same way as text
    // that does not parse.
    for (const char* content : {"not json", "[1, 2]"}) {
        FreshEngine();
        ClearLogs();
        WritePackaged("Resources/gameSetting.txt", content);
        auto settings = engine::GameObject::Create("Settings")->AddComponent<GameSettings>();
        EXPECT_EQ(CountLogs(LogType::Error, "[GameSetting] MiniJSON 解析失败！"), 1) << content;
        EXPECT_FALSE(AppConst::bundleMode);
        // The level stays at All here, whereas a readable file without the key would set it to
        // Error.
        EXPECT_EQ(settings->settingInfo.logLevel, LogLevel::All);
    }
    // The loop left its file behind. remove returns false and does not throw when nothing is
    // there, so a wrong path would show up below as a parse error from the old file.
    std::filesystem::remove(root_ / "Data/StreamingAssets/Android/Resources/gameSetting.txt");
    FreshEngine();
    ClearLogs();
    auto settings = engine::GameObject::Create("Settings")->AddComponent<GameSettings>();
    // A missing file says so, instead of claiming the text did not parse.
    EXPECT_EQ(CountLogs(LogType::Error, "[GameSetting] MiniJSON 解析失败！"), 0);
    EXPECT_EQ(CountLogs(LogType::Error, "[GameSetting] settings file missing: "), 1);
    EXPECT_EQ(settings->settingInfo.logLevel, LogLevel::All);
}

TEST_F(GameSettingsTest, ChannelAndConsoleSeams) {
    int consoles = 0;
    // Both hooks go in before the component is created, because the channel and the console are
    // asked for during creation.
    GameSettings::channelTypeSource.Install([] { return std::optional<std::string>("Huawei"); });
    GameSettings::debugConsoleStarter.Install([&] { ++consoles; });
    StartWith(R"({"isOpenGM": true, "isOpenLog": true})");
    GameSettings::channelTypeSource.Install(nullptr);
    // The starter refers to a local counter, so it is taken out before the test ends. The checks
    // below still hold, as the results were stored while the component was being created.
    GameSettings::debugConsoleStarter.Install(nullptr);
    EXPECT_EQ(AppConst::ChannelType, std::optional<std::string>("Huawei"));
    EXPECT_EQ(consoles, 1);
}

}  // namespace
