#pragma once
// Owns the configuration document the scripts keep in the data directory ("config.txt"):
// read at start, replaced by SetNetInfo (and saved), queried by dotted key. A plain
// singleton; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/LuaArgs.h"
#include "app/MConfig.h"
#include "app/Singleton.h"

namespace GameLogic {

class ConfigManager : public GameCore::Singleton<ConfigManager> {
public:
    static constexpr const char* configFile = "config";
    // The file's name in the data directory.
    static constexpr const char* configFileName = "config.txt";

    // AppConst::PersistentDataPath + configFileName.
    static std::string configFilePath();

    // Reads the file when it exists; a read failure is logged as an error and NetInfo stays.
    void Init();
    // Replaces the document and saves it; failures are logged as errors. A text that does not
    // decode as JSON is refused with an error and the stored document is kept.
    void SetNetInfo(std::string_view json);
    // Writes NetInfo's JSON (UTF-8 with a byte-order mark) over the file atomically: a crash
    // leaves the old or the new file. False (logged) when the write failed.
    bool SaveToFiles();
    // The string at the dotted key; nullopt without a document or when the lookup fails.
    std::optional<std::string> GetConfigInfo(std::string_view key) const;
    std::optional<std::string> GetConfigNetInfo(std::string_view key) const { return GetConfigInfo(key); }

    std::shared_ptr<MConfig> NetInfo;

    static void Describe(auto& d) {
        using C = ConfigManager;
        d.Class("GameLogic.ConfigManager", "The stored configuration document and its server entries");
        d.StaticReadOnly("Instance", "the configuration manager",
                         [] { return Shared(ConfigManager::Instance()); });
        d.Constant("configFile", "the configuration's short name (not read)", std::string(C::configFile));
        d.StaticReadOnly("configFilePath", "where the configuration file is stored", &C::configFilePath);
        d.Method("Init", "reads the stored file when it exists", &C::Init);
        d.Method("SetNetInfo", "replaces the document with a JSON text and saves it", &C::SetNetInfo);
        d.Method("SaveToFiles", "writes the document over the file; false on failure", &C::SaveToFiles);
        d.Method("GetConfigInfo", "the text at a dotted key, nil when absent", &C::GetConfigInfo);
        d.Method("GetConfigNetInfo", "the text at a dotted key, nil when absent", &C::GetConfigNetInfo);
    }
};

}  // namespace GameLogic
