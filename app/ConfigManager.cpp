/*
 * Keeps one JSON configuration document in memory and mirrors it to a file in the data directory.
 * Init loads the file into NetInfo, SetNetInfo validates new text before swapping it in and
 * saving, and lookups go to whatever NetInfo holds. The byte-order mark is added on writing and
 * stripped on reading, so the parser sees plain JSON.
 */
#include "app/ConfigManager.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppConst.h"
#include "app/FileUtils.h"
#include "app/MiniJSON.h"
#include "platform/engine/Debug.h"

namespace GameLogic {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string ReadUtf8Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not on in, so it passes here and yields empty
    // text.
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    std::string text = buffer.str();
    // The file is saved with a byte-order mark; the JSON reader must not see it.
    if (text.starts_with(UTF8_BOM)) text.erase(0, UTF8_BOM.size());
    return text;
}

}  // namespace

std::string ConfigManager::configFilePath() { return AppConst::PersistentDataPath + configFileName; }

void ConfigManager::Init() {
    const std::string path = configFilePath();
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return;
        // NetInfo is assigned only after reading and construction succeed, so an exception leaves
        // the previous document.
        NetInfo = std::make_shared<MConfig>(ReadUtf8Text(path));
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void ConfigManager::SetNetInfo(std::string_view json) {
    try {
        // A truncated or garbled text must not replace the stored document; the JSON text null
        // still clears it, for scripts that mean to reset.
        MiniJSON::jsonDecode(json);
        // The flag describes the latest decode, so it must be read before anything else decodes.
        if (!MiniJSON::lastDecodeSuccessful()) {
            engine::Debug::LogError("[ConfigManager] SetNetInfo: the text is not valid JSON (stopped at character " +
                                    std::to_string(MiniJSON::getLastErrorIndex()) +
                                    "); the stored configuration is kept");
            return;
        }
        // Memory changes before the save; if writing fails, the new document stays in use.
        NetInfo = std::make_shared<MConfig>(json);
        SaveToFiles();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

bool ConfigManager::SaveToFiles() {
    const std::string json = NetInfo ? NetInfo->ToJson() : "null";
    try {
        GameCore::FileUtils::WriteAllText(configFilePath(), std::string(UTF8_BOM) + json);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return false;
    }
}

std::optional<std::string> ConfigManager::GetConfigInfo(std::string_view key) const {
    if (!NetInfo) return std::nullopt;
    return NetInfo->GetInfo(key);
}

}  // namespace GameLogic
