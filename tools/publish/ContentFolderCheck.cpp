/*
 * Walks the content folder that a manifest describes and adds what it finds to the shared
 * diagnostics, going on after a problem so that one run can report several. File contents come in
 * through Read, which records its own failure, so callers just skip the file. Judging the text is
 * left to ContentCheck; this code adds what needs more than one source, such as settings against
 * the manifest and server options, or files on disk against manifest entries. The manifest and
 * diagnostics are held by reference and must outlive the object.
 */
#include "tools/publish/ContentFolderCheck.h"

#include <fstream>
#include <set>
#include <sstream>

#include "app/AppConst.h"
#include "tools/publish/ContentCheck.h"
#include "tools/publish/PackageLayout.h"

namespace marlin_publish {

namespace fs = std::filesystem;

namespace {

constexpr const char* SETTINGS_FILE = "gameSetting.txt";
// Files of the settings folder the client reads as JSON objects holding URLs.
constexpr const char* URL_DOCUMENTS[] = {"deploy.json", "version.txt"};

// The top folder below the content folder of each asset: what the manifest's assets are drawn
// from, so a file there that no entry names was most likely meant to ship.
std::set<std::string> AssetTopFolders(const PublishManifest& manifest) {
    // An asset "UI/Main/a.prefab" contributes "UI". A file lying directly in the content folder
    // has no parent path and contributes nothing, so it does not cause the whole folder to be
    // searched.
    std::set<std::string> folders;
    for (const ManifestBundle& bundle : manifest.bundles)
        for (const ManifestAsset& asset : bundle.assets)
            if (const fs::path file(asset.file); file.has_parent_path()) folders.insert(file.begin()->string());
    // Files in the settings and script folders are not expected to have bundle entries, so these
    // folders are taken out even when an asset also comes from them.
    folders.erase(manifest.settings);
    folders.erase(manifest.scripts.folder);
    return folders;
}

// Names are kept exactly as the manifest spells them and later compared as text with forward-slash
// paths relative to the content folder.
std::set<std::string> NamedFiles(const PublishManifest& manifest) {
    std::set<std::string> named;
    for (const ManifestBundle& bundle : manifest.bundles)
        for (const ManifestAsset& asset : bundle.assets) named.insert(asset.file);
    return named;
}

// One part starting with a dot is enough, so "UI/.cache/a.png" is hidden as well as "UI/.a.png".
bool IsHidden(const fs::path& relative) {
    for (const fs::path& part : relative)
        if (part.string().starts_with(".")) return true;
    return false;
}

}  // namespace

bool ContentFolderCheck::Read(const fs::path& relative, std::string* text) {
    // Binary mode keeps the bytes as they are on disk, so line ends are not translated before the
    // text is checked.
    std::ifstream in(manifest_.contentDir / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = std::move(bytes).str();
    // Tests the input stream, not the string stream: copying an empty file sets the fail bit on
    // the latter, yet an empty file is a good read that gives empty text.
    if (in && !in.bad()) return true;
    diag_.errors.push_back("cannot read " + (manifest_.contentDir / relative).string());
    return false;
}

void ContentFolderCheck::CheckScripts() {
    if (!manifest_.scripts.present) return;
    for (const std::string& module : manifest_.scripts.modules) {
        // Module "main" in folder "Lua" becomes "Lua/main.lua"; the same string serves as the path
        // to read and as the name in the error.
        const std::string file = (fs::path(manifest_.scripts.folder) / (module + ".lua")).generic_string();
        std::string source;
        if (!Read(file, &source)) continue;
        if (auto error = ContentCheck::LuaError(file, source)) diag_.errors.push_back(*error);
    }
}

// The settings file must be one the client reads, agree with how the scripts ship, and not ask
// for updates from a server the package does not name.
void ContentFolderCheck::CheckSettings(const ServerOutputOptions& server) {
    if (manifest_.settings.empty()) return;
    // Runs before the settings file is read, so URL errors are reported even when that file is
    // unreadable or unusable.
    CheckSettingsUrls();
    const std::string file = (fs::path(manifest_.settings) / SETTINGS_FILE).generic_string();
    std::string text;
    if (!Read(file, &text)) return;
    const auto problems = ContentCheck::CheckSettings(file, text);
    diag_.errors.insert(diag_.errors.end(), problems.errors.begin(), problems.errors.end());
    diag_.warnings.insert(diag_.warnings.end(), problems.warnings.begin(), problems.warnings.end());
    // Without a usable settings object the two flags are unset, and the comparisons below would
    // blame the defaults for what is really a broken file.
    if (!problems.errors.empty()) return;
    if (problems.isUpdate.value_or(false) && server.resUrl.empty())
        diag_.errors.push_back(file + ": \"isUpdate\" is true but no resource URL is given (--res-url): the client "
                                      "would look for updates at an empty address");
    if (!manifest_.scripts.present) return;
    // An unset luaBundleMode counts as false, meaning loose scripts. A manifest that puts scripts
    // in a bundle therefore needs an explicit true in the settings, or the next test reports an
    // error.
    const bool fromBundles = problems.luaBundleMode.value_or(false);
    if (fromBundles != manifest_.scripts.inBundle)
        diag_.errors.push_back(
            manifestPath_.string() + ": scripts.mode: \"" + (manifest_.scripts.inBundle ? "bundle" : "loose") +
            "\" but " + file + " has luaBundleMode " + (fromBundles ? "true" : "false") + ": the client would look for " +
            (fromBundles ? "script assets in the bundles" : "loose scripts in ManagedResources/~Lua"));
}

void ContentFolderCheck::CheckSettingsUrls() {
    for (const char* name : URL_DOCUMENTS) {
        const fs::path relative = fs::path(manifest_.settings) / name;
        std::error_code ec;
        // Either document may be absent. The error_code form makes a failed lookup return false
        // instead of throwing.
        if (!fs::is_regular_file(manifest_.contentDir / relative, ec)) continue;
        std::string text;
        if (!Read(relative, &text)) continue;
        const std::string file = relative.generic_string();
        // Must come before UrlValueErrors, which returns an empty list for text that does not
        // parse and would let a broken document pass silently.
        if (auto error = ContentCheck::JsonError(file, text)) {
            diag_.errors.push_back(*error);
            continue;
        }
        for (std::string& error : ContentCheck::UrlValueErrors(file, text)) diag_.errors.push_back(std::move(error));
    }
}

void ContentFolderCheck::CheckResourceUrl(const ServerOutputOptions& server) {
    if (server.resUrl.empty()) return;
    // A sample of what the client appends, used to show the resulting address in the message. Its
    // fixed slashes keep it from being empty, so UrlError does demand the final "/".
    const std::string firstFetch =
        server.packageVersion + "/" + PackageLayout::PLATFORM_FOLDER + "/" + GameLogic::AppConst::GuildFile;
    if (auto problem = ContentCheck::UrlError(server.resUrl, firstFetch))
        diag_.errors.push_back("--res-url: " + *problem);
}

void ContentFolderCheck::CheckUnlistedFiles(bool strict) {
    const std::set<std::string> named = NamedFiles(manifest_);
    for (const std::string& folder : AssetTopFolders(manifest_)) {
        std::error_code ec;
        // The error_code overloads keep a missing or unreadable folder from throwing: the iterator
        // then equals the end and the loop stops.
        for (auto entry = fs::recursive_directory_iterator(manifest_.contentDir / folder, ec);
             !ec && entry != fs::recursive_directory_iterator(); entry.increment(ec)) {
            if (!entry->is_regular_file(ec)) continue;
            // Made relative to the content folder so that it can match the manifest's names, and
            // so that dots in the folders above do not count as hidden.
            const fs::path relative = entry->path().lexically_relative(manifest_.contentDir);
            if (IsHidden(relative) || named.contains(relative.generic_string())) continue;
            (strict ? diag_.errors : diag_.warnings)
                .push_back(relative.generic_string() + ": no entry of " + manifestPath_.filename().string() +
                           " names this file, so the package leaves it out");
        }
    }
}

}  // namespace marlin_publish
