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
#include "platform/engine/Value.h"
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

    static void Describe(auto& d) {
        using L = LuaLoader;
        d.Class("GameLogic.LuaLoader", "Finds script files in folders and script bundles");
        d.Constant("ConfigsName", "name of the asset listing the scripts to load",
                   std::string(L::ConfigsName));
        d.Property(
            "beZip", "scripts come from script bundles", [](const LuaLoader& l) { return l.beZip; },
            [](LuaLoader& l, bool on) { l.beZip = on; });
        d.ReadOnly("list", "the script names the list asset gives", &L::list);
        d.Method("InitConfigs", "reads the list asset; false when it is missing", &L::InitConfigs);
        d.Method("AddBundle", "opens a script bundle from the data directory; false on failure",
                 [](LuaLoader& l, const std::string& name) { return l.AddBundle(name); });
        d.Method("ReadFile", "a script's bytes, nil when it cannot be found",
                 [](LuaLoader& l, const std::string& name) -> engine::Value {
                     auto bytes = l.ReadFile(name);
                     return bytes ? engine::Value(engine::Bytes{std::move(*bytes)}) : engine::Value();
                 });
        d.Method("LoadFromAssetBundle", "bundle mode: a script asset's bytes, nil when missing",
                 [](LuaLoader& l, const std::string& name) -> engine::Value {
                     auto bytes = l.LoadFromAssetBundle(name);
                     return bytes ? engine::Value(engine::Bytes{std::move(*bytes)}) : engine::Value();
                 });
        d.Method("AddSearchPath", "adds a folder scripts are searched in", &L::AddSearchPath);
        d.Method("RemoveSearchPath", "removes a script search folder", &L::RemoveSearchPath);
    }

private:
    std::optional<std::string> ReadFromScriptBundle(const std::string& fileName);

    bool configsFound_ = false;
};

}  // namespace GameLogic
