#pragma once
// The distribution channel, a free text read from the packaged
// "Resources/SDKChannelConfig.txt" (platform folder) when the singleton is first used. A missing
// file leaves no channel (nullopt) with an information line; a malformed one (control
// characters, such as a second line) the same with a warning. Main thread only.

#include <optional>
#include <string>

namespace SDK {

class SDKChannelConfigManager {
public:
    static constexpr const char* CHANNEL_FILE = "Resources/SDKChannelConfig.txt";
    static constexpr const char* PROJECT_FILE = "Assets/Resources/SDKChannelConfig.txt";
    static constexpr const char* PROJECT_PACKAGED_FILE = "Assets/StreamingAssets/Android/Resources/SDKChannelConfig.txt";

    static SDKChannelConfigManager* Instance();

    const std::optional<std::string>& ChannelType() const { return channelType; }
    // Stores a different value and writes it into the project tree (SaveTxt); the same value
    // writes nothing.
    void SetChannelType(std::optional<std::string> value);

    static void ReadTxt();
    // Development-time: writes the channel into the project's two copies of the file (only
    // where their folders exist, so on a device only memory changes).
    static void SaveTxt();
    // Writes the channel as the whole of fileName (UTF-8, no line end) when its folder exists.
    // A failed write throws std::runtime_error; the file is then as it was.
    static void CurSaveTxt(const std::string& fileName);

    std::optional<std::string> channelType;

    // Forgets the instance, so the next Instance() reads the file again (tests).
    static void ResetForTests();

private:
    static inline SDKChannelConfigManager* instance = nullptr;
};

}  // namespace SDK
