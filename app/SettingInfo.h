#pragma once
// The build switches the settings behaviour owns; the settings file overwrites the configured
// values at start. Plain value; main thread only.

#include <cstdint>

#include "app/LogLevel.h"

namespace GameLogic {

struct SettingInfo {
    GameCore::LogLevel logLevel = GameCore::LogLevel::All;
    bool isDebug = false;
    bool bundleMode = false;
    bool luaBundleMode = false;
    bool isUpdate = false;
    bool isSDK = false;
    bool isSDKLogin = false;
    bool isGuide = false;
    bool isOpenGM = false;
    bool isOpenTLog = false;
    bool isOpenBLog = false;
    int32_t originLan = 0;
    bool isRecordGuild = false;
};

}  // namespace GameLogic
