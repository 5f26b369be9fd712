#pragma once
// Supplies script bytes to the Lua bridge: from script assets of the resource packages in
// bundle mode ("Logic/Game" is the asset "Logic%Game%64" in a 64-bit process), from separately
// registered script bundles when the script-bundle switch is on, or from loose files through
// the search paths otherwise. Bytes are handed over exactly as stored. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/lua/FileLoader.h"

namespace GameLogic {

class LuaLoader : public lua::FileLoader {
public:
    static constexpr const char* ConfigsName = "InitLuas";

    // Installs itself as the bridge's current loader and reads "InitLuas" (InitConfigs); use
    // Create, which refuses a missing list where scripts come from assets.
    LuaLoader();
    // Unloads the script bundles it opened.
    ~LuaLoader() override;

    // A loader, or null (logged) when "InitLuas" is required (bundle mode) and missing.
    static std::shared_ptr<LuaLoader> Create();

    // Reads the "InitLuas" list; false when the asset is missing.
    bool InitConfigs();
    // Opens Util.DataPath() + lower-cased name (past the bundle prefix) as a script bundle,
    // known afterwards as the name without "lua/" and the bundle extension, lower-cased.
    // False (logged) for a refused name, a missing file or an unreadable bundle.
    bool AddBundle(const std::string& bundleName);
    // The script's bytes, or nullopt when it cannot be found.
    std::optional<std::string> ReadFile(const std::string& fileName) override;
    // Bundle mode: the bytes of the script asset of that module path (nullopt when missing).
    std::optional<std::string> LoadFromAssetBundle(const std::string& fileName);

    // The asset name of a module path in bundle mode ("ui/login" -> "ui%login%64").
    static std::string AssetNameOf(const std::string& fileName);
    // Script-bundle switch: the bundle and the entry a module path is read from
    // ("ui/login/panel" -> "lua_ui_login", "panel.lua.bytes").
    static std::pair<std::string, std::string> ScriptBundleEntryOf(const std::string& fileName);

    // The script names listed by "InitLuas" (lines with "@" left out); not consulted further.
    std::vector<std::string> list;
    // Script bundles by their short name.
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> zipMap;

private:
    std::optional<std::string> ReadFromScriptBundle(const std::string& fileName);

    bool configsFound_ = false;
};

}  // namespace GameLogic
