#pragma once
// The settings behaviour of the start scene: when created it reads the packaged settings file
// ("Resources/gameSetting.txt" under the platform folder) into settingInfo, and every frame it
// copies settingInfo into AppConst and the logger, so while it lives the record is the source
// of truth for those switches.
// Seams: the SDK channel name and the in-game debug console belong to higher layers; they are
// reached through the seams channelTypeSource and debugConsoleStarter, installed at start-up.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/Seam.h"
#include "app/SettingInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class GameSettings : public engine::Behaviour {
public:
    static constexpr const char* SETTINGS_FILE = "Resources/gameSetting.txt";

    // Reads and decodes the settings file into settingInfo and the logger. An unreadable file
    // or one that is not a JSON object logs an error and leaves settingInfo as configured.
    void InitGameSetting();
    // Copies settingInfo into the logger and AppConst, and the frame rate into the engine.
    void UpdateGameSetting();

    // Lenient readers of one key; a missing or mistyped key logs a warning and gives the
    // default (false, 0, "").
    static bool GetBool(const engine::ValueObject& table, std::string_view key);
    static int32_t GetInt(const engine::ValueObject& table, std::string_view key);
    static std::string GetString(const engine::ValueObject& table, std::string_view key);

    // Seam: the SDK channel configuration's channel name (nullopt: none); empty leaves ChannelType.
    static GameCore::Seam<std::optional<std::string>()> channelTypeSource;
    // Seam: opens the in-game debug console; empty does nothing.
    static GameCore::Seam<void()> debugConsoleStarter;

    const char* TypeName() const override { return "GameSettings"; }

    SettingInfo settingInfo;
    std::string gameSettingInfoFile = "gameSetting";  // kept for the object's configuration; not read

protected:
    void Awake() override;
    void Update() override;

private:
    void ReadKeys(const engine::ValueObject& table);
    static void ApplyChannelType();
};

}  // namespace GameLogic
