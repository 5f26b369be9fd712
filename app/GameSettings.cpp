/*
 * Loads the packaged settings into settingInfo and pushes that record out to the logger, AppConst
 * and the engine's frame rate. Awake does both steps in that order, and Update repeats only the
 * push. ReadKeys goes through the decoded table with GetBool, GetInt and GetString, which replace
 * missing values by defaults, so one bad key does not stop the rest from loading. The channel name
 * and the debug console are reached through the two static seams.
 */
#include "app/GameSettings.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/CompositeFormat.h"
#include "app/LogLevel.h"
#include "app/MiniJSON.h"
#include "app/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextUtil.h"

namespace GameLogic {
namespace {

std::optional<bool> ParseBool(std::string_view text) {
    text = engine::TrimSpace(text);
    if (engine::EqualsIgnoreCase(text, "true")) return true;
    if (engine::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    text = engine::TrimSpace(text);
    // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, and ec reports overflow: " 42 " gives 42, while
    // "4.5", "12abc" and "3000000000" give nullopt.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void WarnMissing(std::string_view key, std::string_view fallback) {
    engine::Debug::LogWarning("[GameSetting] 缺失key:" + std::string(key) + " => " + std::string(fallback));
}

void WarnMalformed(std::string_view key, std::string_view fallback) {
    engine::Debug::LogWarning("[GameSetting] " + std::string(key) + " 格式错误 => " + std::string(fallback));
}

void LogSetting(std::string_view key, const engine::Value& value) {
    GameCore::BaseLogger::LogFormat("[GameSetting] " + std::string(key) + " = {0}", engine::ValueArray{value});
}

}  // namespace

GameCore::Seam<std::optional<std::string>()> GameSettings::channelTypeSource{"GameSettings.channelTypeSource"};
GameCore::Seam<void()> GameSettings::debugConsoleStarter{"GameSettings.debugConsoleStarter"};

void GameSettings::Awake() {
    // The load only fills the record; the push that follows makes the AppConst switches valid
    // within Awake instead of one frame later.
    InitGameSetting();
    UpdateGameSetting();
}

void GameSettings::Update() { UpdateGameSetting(); }

void GameSettings::InitGameSetting() {
    const std::optional<std::string> text = Util::LoadStreamingText(SETTINGS_FILE, true);
    if (!text) {
        // A missing file is not a parse failure: say which file the package lacks.
        engine::Debug::LogError("[GameSetting] settings file missing: " + Util::CombineWithPlatform(SETTINGS_FILE));
        // settingInfo keeps its configured values here, and Awake still pushes them out.
        return;
    }
    const engine::Value decoded = MiniJSON::jsonDecode(*text);
    if (!decoded.IsObject()) {
        engine::Debug::LogError("[GameSetting] MiniJSON 解析失败！");
        return;
    }
    ReadKeys(decoded.AsObject());
}

void GameSettings::ReadKeys(const engine::ValueObject& table) {
    settingInfo.isDebug = GetBool(table, "isDebug");
    // The logger receives isDebug and the level before the first LogSetting call, so the lines
    // below are already logged under the new settings.
    GameCore::BaseLogger::isDebug = settingInfo.isDebug;

    const std::string levelName = GetString(table, "logLevel");
    // A missing key arrives as an empty string, which matches no level name and so ends at Error,
    // as an unknown name does. "warn" gives Warn, since letter case is ignored.
    settingInfo.logLevel = GameCore::ParseLogLevel(levelName).value_or(GameCore::LogLevel::Error);
    GameCore::BaseLogger::level = settingInfo.logLevel;
    LogSetting("logLevel", engine::Value(GameCore::LogLevelName(settingInfo.logLevel)));

    struct BoolKey {
        const char* key;
        bool SettingInfo::*field;
    };
    auto readBool = [&](const BoolKey& entry) {
        // The member pointer lets one lambda fill whichever field the entry names, so a new switch
        // needs only a table row here and a line in UpdateGameSetting.
        settingInfo.*entry.field = GetBool(table, entry.key);
        LogSetting(entry.key, engine::Value(settingInfo.*entry.field));
    };
    // The row order is also the order of the log lines and warnings. originLan is an integer read
    // between isOpenBLog and isRecordGuild, which is why isRecordGuild is read on its own
    // afterwards.
    static constexpr BoolKey beforeLanguage[] = {
        {"bundleMode", &SettingInfo::bundleMode},   {"isUpdate", &SettingInfo::isUpdate},
        {"isGuide", &SettingInfo::isGuide},         {"isOpenGM", &SettingInfo::isOpenGM},
        {"isSDK", &SettingInfo::isSDK},             {"isSDKLogin", &SettingInfo::isSDKLogin},
        {"luaBundleMode", &SettingInfo::luaBundleMode}, {"isOpenTLog", &SettingInfo::isOpenTLog},
        {"isOpenBLog", &SettingInfo::isOpenBLog},
    };
    for (const auto& entry : beforeLanguage) readBool(entry);
    settingInfo.originLan = GetInt(table, "originLan");
    LogSetting("originLan", engine::Value(settingInfo.originLan));
    readBool({"isRecordGuild", &SettingInfo::isRecordGuild});

    // The channel and frame rate take effect even when InitGameSetting is called alone; the
    // AppConst switches wait for UpdateGameSetting.
    ApplyChannelType();
    engine::Application::set_targetFrameRate(AppConst::GameFrameRate);
    // isOpenLog is looked up only when isOpenGM is on, so leaving it out of the file causes no
    // warning while isOpenGM is off.
    if (settingInfo.isOpenGM && GetBool(table, "isOpenLog")) debugConsoleStarter();
}

// Runs every frame, so a value written straight into one of these AppConst switches lasts only
// until the next pass. A lasting change at run time has to be made in settingInfo. A field added
// to the record has no effect on AppConst until it is copied here too.
void GameSettings::UpdateGameSetting() {
    GameCore::BaseLogger::isDebug = settingInfo.isDebug;
    GameCore::BaseLogger::level = settingInfo.logLevel;
    AppConst::bundleMode = settingInfo.bundleMode;
    AppConst::isUpdate = settingInfo.isUpdate;
    AppConst::isGuide = settingInfo.isGuide;
    AppConst::isOpenGM = settingInfo.isOpenGM;
    AppConst::isSDK = settingInfo.isSDK;
    AppConst::isSDKLogin = settingInfo.isSDKLogin;
    AppConst::luaBundleMode = settingInfo.luaBundleMode;
    AppConst::isOpenTLog = settingInfo.isOpenTLog;
    AppConst::isOpenBLog = settingInfo.isOpenBLog;
    AppConst::originLan = settingInfo.originLan;
    AppConst::isRecordGuild = settingInfo.isRecordGuild;
    ApplyChannelType();
    engine::Application::set_targetFrameRate(AppConst::GameFrameRate);
}

void GameSettings::ApplyChannelType() {
    // The source is asked again on each pass, so a channel name that becomes known late is picked
    // up in the next frame.
    if (channelTypeSource.IsFilled()) AppConst::ChannelType = channelTypeSource();
}

bool GameSettings::GetBool(const engine::ValueObject& table, std::string_view key) {
    const engine::Value* value = table.Find(key);
    if (!value) {
        WarnMissing(key, "false");
        return false;
    }
    if (value->IsBool()) return value->AsBool();
    // Text such as " TRUE " counts as true. Numbers are not converted: a 1 in the file is reported
    // as malformed and gives false.
    if (value->IsString()) {
        if (auto parsed = ParseBool(value->AsString())) return *parsed;
    }
    WarnMalformed(key, "false");
    return false;
}

int32_t GameSettings::GetInt(const engine::ValueObject& table, std::string_view key) {
    const engine::Value* value = table.Find(key);
    if (!value) {
        WarnMissing(key, "0");
        return 0;
    }
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // The range is checked on the 64-bit value before narrowing, so 3000000000 does not wrap
    // around but ends as malformed with 0.
    if (value->IsInt() && value->AsInt() >= lowest && value->AsInt() <= highest) {
        return static_cast<int32_t>(value->AsInt());
    }
    if (value->IsDouble()) {
        // Fractions are cut towards zero, so 7.9 gives 7 and -7.9 gives -7. The range test has to
        // come before the cast, because converting a double that does not fit is undefined
        // behaviour, and NaN fails both comparisons.
        const double truncated = std::trunc(value->AsDouble());
        // Out of range (or not a number) would not fit; treated as malformed instead.
        if (truncated >= static_cast<double>(lowest) && truncated <= static_cast<double>(highest)) {
            return static_cast<int32_t>(truncated);
        }
    }
    if (value->IsString()) {
        if (auto parsed = ParseInt32(value->AsString())) return *parsed;
    }
    WarnMalformed(key, "0");
    return 0;
}

std::string GameSettings::GetString(const engine::ValueObject& table, std::string_view key) {
    const engine::Value* value = table.Find(key);
    if (!value) {
        WarnMissing(key, "空串");
        return {};
    }
    // Only a missing key warns here; a value of another type is passed to ToText instead of being
    // rejected.
    return GameCore::CompositeFormat::ToText(*value);
}

}  // namespace GameLogic
