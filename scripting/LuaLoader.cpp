/*
 * Finds the bytes of a script by module path in one of three places. Create builds the loader,
 * whose constructor reads the "InitLuas" list, and gives null if bundle mode lacks that list.
 * ReadFile then picks the source on each call: a script asset, a bundle opened earlier by
 * AddBundle, or the base class's search paths. The bundles in zipMap stay loaded until they are
 * replaced or the loader is destroyed.
 */
#include "scripting/LuaLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/AppConst.h"
#include "app/SafePath.h"
#include "app/Util.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/TextUtil.h"
#include "scripting/ScriptAssets.h"

namespace GameLogic {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}
}  // namespace

LuaLoader::LuaLoader() {
    beZip = AppConst::luaBundleMode;
    configsFound_ = InitConfigs();
}

LuaLoader::~LuaLoader() {
    for (auto& [name, bundle] : zipMap) {
        if (bundle && bundle->isLoaded()) bundle->Unload(true);
    }
}

std::shared_ptr<LuaLoader> LuaLoader::Create() {
    auto loader = std::make_shared<LuaLoader>();
    // Without bundles the scripts come from folders and the list is only informative.
    if (!loader->configsFound_ && AppConst::luaBundleMode) {
        engine::Debug::LogError(std::string("LuaLoader: the script list asset \"") + ConfigsName + "\" is missing");
        return nullptr;
    }
    return loader;
}

bool LuaLoader::InitConfigs() {
    auto asset = ScriptAssets::LoadText(ConfigsName);
    // Read once, released at once in every case: a name that is not a text asset still took a
    // handle.
    ScriptAssets::UnLoadAsset(ConfigsName);
    if (!asset) return false;
    std::string text = asset->text();
    // Line ends and "|" both separate names. "\r\n" goes first, otherwise each name would keep a
    // trailing "\r".
    text = ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "|");
    size_t start = 0;
    // For "A|B" (size 3) the pieces start at 0 and 2; start then becomes 4 and the loop ends.
    // Empty pieces are dropped below.
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        if (!piece.empty() && piece.find('@') == std::string::npos) list.push_back(std::move(piece));
        start = end + 1;
    }
    return true;
}

std::string LuaLoader::AssetNameOf(const std::string& fileName) {
    std::string name = ReplaceAll(fileName, "/", "%");
    if constexpr (sizeof(void*) == 8) name += "%64";
    return name;
}

std::pair<std::string, std::string> LuaLoader::ScriptBundleEntryOf(const std::string& fileName) {
    std::string bundle = "lua";
    std::string file = fileName;
    size_t lastSlash = fileName.rfind('/');
    // The search starts at index 1, so a leading slash alone does not make a folder: "/main" is
    // "main.lua.bytes" in "lua". For "ui/login/panel" the last slash is at 8, and "ui/login"
    // becomes the suffix "_ui_login".
    if (fileName.size() > 1 && fileName.find('/', 1) != std::string::npos) {
        bundle += "_" + engine::AsciiLower(ReplaceAll(fileName.substr(0, lastSlash), "/", "_"));
    }
    if (lastSlash != std::string::npos) file = fileName.substr(lastSlash + 1);
    if (!file.ends_with(".lua")) file += ".lua";
    file += ".bytes";
    return {bundle, file};
}

std::optional<std::string> LuaLoader::ReadFile(const std::string& requested) {
    // "Main.lua" and "Main" must lead to the same script, and the naming helpers below add their
    // own endings.
    std::string fileName = ReplaceAll(requested, ".lua", "");
    // Bundle mode wins over beZip. The script bundles are therefore read only when bundle mode is
    // off and beZip has been switched on after construction.
    if (AppConst::luaBundleMode) return LoadFromAssetBundle(fileName);
    if (beZip) return ReadFromScriptBundle(fileName);
    return lua::FileLoader::ReadFile(fileName);
}

std::optional<std::string> LuaLoader::LoadFromAssetBundle(const std::string& fileName) {
    auto asset = ScriptAssets::LoadText(AssetNameOf(fileName));
    if (!asset) return std::nullopt;
    return asset->bytes();
}

std::optional<std::string> LuaLoader::ReadFromScriptBundle(const std::string& fileName) {
    auto [bundleName, entry] = ScriptBundleEntryOf(fileName);
    auto it = zipMap.find(bundleName);
    // Bundles are not opened on demand: AddBundle must have registered this one, or the script
    // counts as not found.
    if (it == zipMap.end() || !it->second || !it->second->isLoaded()) return std::nullopt;
    auto asset = it->second->LoadAsset<engine::TextAsset>(entry);
    if (!asset) return std::nullopt;
    return asset->bytes();
}

bool LuaLoader::AddBundle(const std::string& bundleName) {
    std::string error;
    // The name comes from a script: it must name a file inside the data directory.
    auto path = GameCore::SafePath::ResolveInside(Util::DataPath(), engine::AsciiLower(bundleName), &error);
    if (!path) {
        engine::Debug::LogError("LuaLoader.AddBundle: " + error);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return false;
    auto bundle = engine::AssetBundle::LoadFromFile(*path, 0, AppConst::EncyptBytesLength);
    if (!bundle) return false;
    // The key has to equal the bundle name that ScriptBundleEntryOf builds, or lookups miss it:
    // "lua/Lua_UI" plus the extension is stored as "lua_ui".
    std::string key = ReplaceAll(ReplaceAll(engine::AsciiLower(bundleName), "lua/", ""), engine::AsciiLower(AppConst::ExtName), "");
    auto& slot = zipMap[key];
    // Adding a name again replaces its bundle and unloads the old one, unless loading returned the
    // very same object.
    if (slot && slot != bundle && slot->isLoaded()) slot->Unload(true);
    slot = std::move(bundle);
    return true;
}

}  // namespace GameLogic
