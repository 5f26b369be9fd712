/*
 * Turns the publish manifest, a JSON file, into a PublishManifest and collects errors and warnings
 * on the way. ManifestReader reads one section after another, and most faults are recorded and
 * reading goes on, so one run shows many of them. The sections share three maps that remember
 * where asset names, bundle names and dependencies were written, which lets a later message point
 * to the first use. Bundles are read before the sections that refer to them, and dependencies are
 * checked once all bundles are known. The manifest comes back even when there were errors, so the
 * caller has to look at the diagnostics first.
 */
#include "tools/publish/PublishManifest.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/engine/NameSuggestion.h"
#include "platform/engine/TextUtil.h"
#include "resources/ResConfig.h"
#include "resources/ResourcePathConfig.h"
#include "tools/publish/ContentCheck.h"

namespace marlin_publish {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Collects problems, each prefixed with the manifest path and the JSON location.
class ManifestReader {
public:
    // Keeps a reference to `diag`, which must outlive the reader; the two paths are its own
    // copies.
    ManifestReader(fs::path contentDir, fs::path manifestPath, Diagnostics& diag)
        : contentDir_(std::move(contentDir)), manifestPath_(std::move(manifestPath)), diag_(diag) {}

    // The order matters. The content root is resolved before a path is checked against it, bundles
    // fill assetPlace_ before scripts and global names are looked up there, and cycles are
    // searched after undefined dependencies have been dropped. Only an unreadable manifest or a
    // root that is not an object ends the reading early.
    PublishManifest Read() {
        PublishManifest manifest;
        manifest.contentDir = contentDir_;
        Json root;
        if (!Parse(root)) return manifest;
        if (!root.is_object()) {
            Error("", "the manifest must be a JSON object");
            return manifest;
        }
        CheckKeys(root, "", {"bundles", "global", "globalBundle", "settings", "scripts", "firstPackage"});
        ResolveContentRoot();
        ReadBundles(root, manifest);
        ReadSettings(root, manifest);
        ReadScripts(root, manifest);
        ReadGlobalBundle(root, manifest);
        ReadGlobal(root, manifest);
        ReadFirstPackage(root, manifest);
        CheckDependencies(manifest);
        WarnAboutCycles(manifest);
        return manifest;
    }

private:
    void Error(const std::string& where, const std::string& message) {
        diag_.errors.push_back(Prefix(where) + message);
    }
    void Warn(const std::string& where, const std::string& message) {
        diag_.warnings.push_back(Prefix(where) + message);
    }
    // Gives "<manifest>: bundles[2].assets[0]: " for a place inside the document and just
    // "<manifest>: " when `where` is empty.
    std::string Prefix(const std::string& where) const {
        return manifestPath_.string() + ": " + (where.empty() ? "" : where + ": ");
    }

    bool Parse(Json& root) {
        std::ifstream in(manifestPath_, std::ios::binary);
        if (!in) {
            Error("", "cannot read the manifest");
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The message goes in without Prefix because JsonError was given the manifest path itself.
        // Json::parse below would throw on the same text.
        if (auto error = ContentCheck::JsonError(manifestPath_.string(), text.str())) {
            diag_.errors.push_back(*error);
            return false;
        }
        root = Json::parse(text.str());
        return true;
    }

    // Keys starting with "_" are comments.
    void CheckKeys(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
        // An unknown key is an error but does not stop the section, so its known keys are still
        // read. With "_note" nothing happens; "asets" is reported together with the nearest known
        // key.
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (!key.empty() && key[0] == '_') continue;
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
                const std::vector<std::string> names(known.begin(), known.end());
                Error(where, "unknown key \"" + key + "\"." +
                                 engine::NameSuggestion::Phrase(engine::NameSuggestion::Nearest(key, names)));
            }
        }
    }

    void ResolveContentRoot() {
        std::error_code ec;
        // On failure canonical returns an empty path. The checks of files and folders take that as
        // a sign that the root was already reported, and fail without a message of their own.
        canonicalContent_ = fs::canonical(contentDir_, ec);
        if (ec) Error("", "content folder " + contentDir_.string() + " cannot be read: " + ec.message());
    }

    // The tests run from general to special and stop at the first fault, so a bad name draws one
    // message.
    bool CheckBundleName(const std::string& name, const std::string& where) {
        const std::string ext = ResMgr::ResConfig::ABExtName;
        if (!ResMgr::ResourcePathConfig::IsSafeRelativeName(name)) {
            Error(where, "bundle name \"" + name + "\" must be a relative path without \".\", \"..\" or empty parts");
            return false;
        }
        // The character is taken as unsigned because islower and isdigit are undefined for
        // negative values, which a plain char can hold for bytes from 0x80 up.
        const bool charsOk = std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::islower(c) || std::isdigit(c) || c == '_' || c == '-' || c == '.' || c == '/';
        });
        if (!charsOk) {
            Error(where, "bundle name \"" + name + "\" may hold only lower-case letters, digits, '_', '-', '.' and '/'");
            return false;
        }
        if (name.ends_with(ext)) {
            Error(where, "bundle name \"" + name + "\" must not carry the extension " + ext + " (it is added)");
            return false;
        }
        // At this point the name holds no upper-case letters, so comparing it exactly with
        // lower-cased reserved names is enough.
        if (PublishManifest::IsReservedBundleName(name)) {
            Error(where, "bundle name \"" + name + "\" is reserved");
            return false;
        }
        return true;
    }

    bool CheckLogicalName(const std::string& name, const std::string& where) {
        // Bytes from 0x80 up pass, so names in UTF-8 are allowed. With a signed char they would be
        // negative and fall under the 0x20 test.
        const bool ok = !name.empty() && std::none_of(name.begin(), name.end(), [](unsigned char c) {
            return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
        });
        if (!ok) Error(where, "logical name \"" + name + "\" must be non-empty, without '/', '\\' or control characters");
        return ok;
    }

    // The source must be a regular file inside the content folder, also after symlinks.
    bool CheckSourceFile(const std::string& file, const std::string& where) {
        // This looks at the text only, before the disk is touched; links are dealt with further
        // down.
        if (file.empty() || fs::path(file).is_absolute() || !ResMgr::ResourcePathConfig::IsSafeRelativeName(file)) {
            Error(where, "file \"" + file + "\" must be a relative path inside the content folder (no \"..\")");
            return false;
        }
        const fs::path full = contentDir_ / file;
        std::error_code ec;
        if (!fs::is_regular_file(full, ec)) {
            Error(where, "file \"" + file + "\" does not exist or is not a regular file");
            return false;
        }
        const fs::path real = fs::canonical(full, ec);
        // An empty root was already reported by ResolveContentRoot, so the same message is not
        // repeated for each file.
        if (ec || canonicalContent_.empty()) return false;
        // lexically_relative only compares text, which is why both sides must be canonical. With
        // the content in /c, /c/ui/a.png gives "ui/a.png", while a link to /d/a.png gives
        // "../d/a.png", whose first part shows that it lies outside.
        auto rel = real.lexically_relative(canonicalContent_);
        if (rel.empty() || *rel.begin() == "..") {
            Error(where, "file \"" + file + "\" resolves outside the content folder (" + real.string() + ")");
            return false;
        }
        return true;
    }

    // Adds the asset to `bundle` only when all its checks pass. Each return before the end leaves
    // the asset out, and apart from a content root already reported it has a message behind it.
    void ReadAsset(const Json& item, const std::string& where, ManifestBundle& bundle) {
        if (!item.is_object()) {
            Error(where, "an asset must be an object");
            return;
        }
        CheckKeys(item, where, {"name", "file"});
        auto file = item.find("file");
        if (file == item.end() || !file->is_string()) {
            Error(where, "\"file\" (a string) is required");
            return;
        }
        ManifestAsset asset;
        asset.file = file->get<std::string>();
        // "ui/icons/star.png" gives extension ".png", folder "ui/icons" and name "star"; a file at
        // the top of the content folder gets the folder ".". An explicit "name" replaces only the
        // name.
        const fs::path path(asset.file);
        asset.extension = path.extension().string();
        asset.folder = path.parent_path().empty() ? "." : path.parent_path().generic_string();
        asset.name = path.stem().string();
        if (auto name = item.find("name"); name != item.end()) {
            if (!name->is_string()) {
                Error(where, "\"name\" must be a string");
                return;
            }
            asset.name = name->get<std::string>();
        }
        // The file is checked before the condition so that a bad file and a bad name are both
        // reported; inside the condition, a bad name would hide the file's fault.
        const bool fileOk = CheckSourceFile(asset.file, where);
        if (!CheckLogicalName(asset.name, where) || !fileOk) return;
        if (asset.name == PublishManifest::GLOBAL_CONFIG_NAME) {
            Error(where, std::string("logical name \"") + PublishManifest::GLOBAL_CONFIG_NAME +
                             "\" is generated from \"global\" and cannot be used");
            return;
        }
        // Logical names are unique over the whole manifest, not only within a bundle. emplace
        // leaves an existing entry alone, so it->second is the first place. The name stays
        // registered even if its bundle is refused later, which spares a second complaint when
        // "global" lists it.
        if (auto [it, fresh] = assetPlace_.emplace(asset.name, where + " (bundle \"" + bundle.name + "\")"); !fresh) {
            Error(where, "duplicate logical name \"" + asset.name + "\", first at " + it->second);
            return;
        }
        // Bundles find assets by entry name or by name ignoring case: keep both unambiguous.
        const std::string entryKey = engine::AsciiLower(asset.name);
        // Only this bundle is searched: "Icon" and "icon" clash here but may live in two different
        // bundles.
        for (const ManifestAsset& other : bundle.assets) {
            if (engine::AsciiLower(other.name) == entryKey) {
                Error(where, "logical name \"" + asset.name + "\" differs from \"" + other.name +
                                 "\" in the same bundle only by case");
                return;
            }
        }
        bundle.assets.push_back(std::move(asset));
    }

    // A bundle with a bad or repeated name is still read through, so its assets' faults show
    // in the same run; it is then left out.
    void ReadBundle(const Json& item, const std::string& where, PublishManifest& manifest) {
        if (!item.is_object()) {
            Error(where, "a bundle must be an object");
            return;
        }
        CheckKeys(item, where, {"name", "dependencies", "assets"});
        ManifestBundle bundle;
        // Set only when the name is well formed and new; it decides at the end whether the bundle
        // enters the manifest.
        bool accepted = false;
        auto name = item.find("name");
        if (name == item.end() || !name->is_string()) {
            Error(where, "\"name\" (a string) is required");
        } else {
            bundle.name = name->get<std::string>();
            if (CheckBundleName(bundle.name, where)) {
                auto [it, fresh] = bundlePlace_.emplace(bundle.name, where);
                if (!fresh) Error(where, "duplicate bundle \"" + bundle.name + "\", first at " + it->second);
                accepted = fresh;
            }
        }
        // Runs parallel to bundle.dependencies: entry i tells where dependency i was written.
        // Skipped entries go into neither list, so the index there can differ from the one in the
        // JSON.
        std::vector<std::string> depPlaces;
        if (auto deps = item.find("dependencies"); deps != item.end()) {
            if (!deps->is_array()) Error(where, "\"dependencies\" must be a list of bundle names");
            // The list test is repeated in the condition so that a value of another kind, reported
            // just above, is not walked.
            for (size_t i = 0; deps->is_array() && i < deps->size(); ++i) {
                const std::string at = where + ".dependencies[" + std::to_string(i) + "]";
                if (!(*deps)[i].is_string()) {
                    Error(at, "a dependency must be a bundle name");
                    continue;
                }
                std::string dep = (*deps)[i].get<std::string>();
                // Whether the dependency exists cannot be told yet, since it may be a bundle
                // further down; CheckDependencies settles that later.
                if (std::find(bundle.dependencies.begin(), bundle.dependencies.end(), dep) != bundle.dependencies.end()) {
                    Error(at, "dependency \"" + dep + "\" is listed twice");
                    continue;
                }
                depPlaces.push_back(at);
                bundle.dependencies.push_back(std::move(dep));
            }
        }
        auto assets = item.find("assets");
        if (assets == item.end() || !assets->is_array()) {
            Error(where, "\"assets\" (a list) is required");
        } else {
            for (size_t i = 0; i < assets->size(); ++i) {
                ReadAsset((*assets)[i], where + ".assets[" + std::to_string(i) + "]", bundle);
            }
            // An empty list is allowed and gives only a warning, while a missing list is an error.
            if (assets->empty()) Warn(where, "bundle \"" + bundle.name + "\" holds no assets");
        }
        if (!accepted) return;
        // Must come before the push_back, which moves `bundle` and its name away. Refused bundles
        // never get here, so a repeated name cannot overwrite the places of the first.
        depPlace_[bundle.name] = std::move(depPlaces);
        manifest.bundles.push_back(std::move(bundle));
    }

    // The key is required, but an empty list passes.
    void ReadBundles(const Json& root, PublishManifest& manifest) {
        auto bundles = root.find("bundles");
        if (bundles == root.end() || !bundles->is_array()) {
            Error("", "\"bundles\" (a list) is required");
            return;
        }
        for (size_t i = 0; i < bundles->size(); ++i) {
            ReadBundle((*bundles)[i], "bundles[" + std::to_string(i) + "]", manifest);
        }
    }

    // A folder named by the manifest: relative, inside the content folder, existing.
    bool CheckFolder(const std::string& folder, const std::string& where) {
        // "." means the content folder itself and is let through by hand, because the rule for
        // relative names does not accept "." as a part.
        if (folder.empty() || fs::path(folder).is_absolute() ||
            (folder != "." && !ResMgr::ResourcePathConfig::IsSafeRelativeName(folder))) {
            Error(where, "folder \"" + folder + "\" must be a relative path inside the content folder (no \"..\")");
            return false;
        }
        std::error_code ec;
        if (!fs::is_directory(contentDir_ / folder, ec)) {
            Error(where, "folder \"" + folder + "\" does not exist");
            return false;
        }
        const fs::path real = fs::canonical(contentDir_ / folder, ec);
        if (ec || canonicalContent_.empty()) return false;
        // The same containment test as for files. For "." both paths are equal and the result is
        // ".", which is neither empty nor ".." and so is accepted.
        auto rel = real.lexically_relative(canonicalContent_);
        if (rel.empty() || *rel.begin() == "..") {
            Error(where, "folder \"" + folder + "\" resolves outside the content folder (" + real.string() + ")");
            return false;
        }
        return true;
    }

    // The section is optional. manifest.settings is filled only after the folder and its
    // gameSetting.txt were found, so a refused folder leaves it as it was.
    void ReadSettings(const Json& root, PublishManifest& manifest) {
        auto it = root.find("settings");
        if (it == root.end()) return;
        if (!it->is_string()) {
            Error("settings", "must be the folder holding gameSetting.txt and deploy.json");
            return;
        }
        const std::string folder = it->get<std::string>();
        if (!CheckFolder(folder, "settings")) return;
        std::error_code ec;
        if (!fs::is_regular_file(contentDir_ / folder / "gameSetting.txt", ec)) {
            Error("settings", "folder \"" + folder + "\" has no gameSetting.txt (the client's settings file)");
            return;
        }
        if (!fs::is_regular_file(contentDir_ / folder / "deploy.json", ec))
            Warn("settings", "folder \"" + folder +
                                 "\" has no deploy.json: the log server, application key and private key stay empty");
        manifest.settings = folder;
    }

    // Fills manifest.scripts in place and sets `present` last. After an early return some members
    // may be filled while `present` keeps its initial value, so `present` has to be read before
    // the others. Messages that do not return still let the section be finished.
    void ReadScripts(const Json& root, PublishManifest& manifest) {
        auto it = root.find("scripts");
        if (it == root.end()) return;
        if (!it->is_object()) {
            Error("scripts", "must be an object: { \"folder\": ..., \"mode\": \"loose\" or \"bundle\" }");
            return;
        }
        CheckKeys(*it, "scripts", {"folder", "mode", "bundle"});
        ManifestScripts& scripts = manifest.scripts;
        auto folder = it->find("folder");
        if (folder == it->end() || !folder->is_string()) {
            Error("scripts", "needs \"folder\", the folder of the Lua scripts");
            return;
        }
        scripts.folder = folder->get<std::string>();
        // Without "mode", or with a bad one, inBundle keeps the default of ManifestScripts.
        if (auto mode = it->find("mode"); mode != it->end()) {
            if (!mode->is_string() || (*mode != "loose" && *mode != "bundle"))
                Error("scripts.mode", "must be \"loose\" (files in ManagedResources/~Lua) or \"bundle\" (script assets)");
            else
                scripts.inBundle = *mode == "bundle";
        }
        if (auto bundle = it->find("bundle"); bundle != it->end()) {
            if (!bundle->is_string() || !CheckBundleName(bundle->get<std::string>(), "scripts.bundle")) return;
            scripts.bundle = bundle->get<std::string>();
        }
        // Also tests the default name when "bundle" is absent, and does so in both modes. It
        // relies on the bundles having been read before.
        if (manifest.FindBundle(scripts.bundle))
            Error("scripts.bundle", "\"" + scripts.bundle + "\" is already a bundle of the manifest");
        if (!CheckFolder(scripts.folder, "scripts.folder")) return;
        CollectModules(scripts);
        // Modules are listed without ".lua" and with '/' between folders, hence the form of these
        // names.
        for (const char* needed : {"Main", "Logic/Game", "Logic/SocketManager"}) {
            if (std::find(scripts.modules.begin(), scripts.modules.end(), needed) == scripts.modules.end())
                Error("scripts.folder", "folder \"" + scripts.folder + "\" has no " + needed +
                                            ".lua (the client runs Main.lua, then Logic/Game and Logic/SocketManager)");
        }
        for (const std::string& module : scripts.modules) {
            // ScriptAssetName turns '/' into '%', so modules "a/b" and "a%b" would both become
            // "a%b%64".
            if (module.find('%') != std::string::npos)
                Error("scripts.folder", "script " + module + ".lua: '%' cannot be used in script paths");
            // assetPlace_ holds the names of the bundles' assets, so this finds a script whose
            // generated name an ordinary asset already has.
            if (assetPlace_.count(ScriptAssetName(module)))
                Error("scripts.folder", "script " + module + ".lua gives the asset name \"" + ScriptAssetName(module) +
                                            "\", already used at " + assetPlace_[ScriptAssetName(module)]);
        }
        // The file is optional; its path is stored relative to the content folder, like the folder
        // itself.
        std::error_code ec;
        if (fs::is_regular_file(contentDir_ / scripts.folder / "InitLuas.txt", ec))
            scripts.initLuasFile = (fs::path(scripts.folder) / "InitLuas.txt").generic_string();
        if (assetPlace_.count("InitLuas"))
            Error("scripts", "the asset name \"InitLuas\" is generated for the scripts; used already at " +
                                 assetPlace_["InitLuas"]);
        scripts.present = true;
    }

    // Every *.lua below the scripts folder, as module paths; links that leave the folder are refused.
    void CollectModules(ManifestScripts& scripts) {
        // Listing goes through an error_code, so a folder that cannot be read ends the loop and
        // becomes a message instead of an exception.
        const fs::path root = contentDir_ / scripts.folder;
        std::error_code ec;
        for (auto entry = fs::recursive_directory_iterator(root, ec); !ec && entry != fs::recursive_directory_iterator();
             entry.increment(ec)) {
            // Links to regular files count as files here and are judged by CheckSourceFile. The
            // iterator does not descend into linked folders, which is its default.
            if (!entry->is_regular_file(ec) || entry->path().extension() != ".lua") continue;
            const std::string relative = entry->path().lexically_relative(root).generic_string();
            if (!CheckSourceFile((fs::path(scripts.folder) / relative).generic_string(), "scripts.folder")) continue;
            // Drops the four characters of ".lua": "Logic/Game.lua" has 14, of which the first 10
            // stay, "Logic/Game".
            scripts.modules.push_back(relative.substr(0, relative.size() - 4));
        }
        if (ec) Error("scripts.folder", "cannot list \"" + scripts.folder + "\": " + ec.message());
        // Directory iteration has no defined order; sorting gives the same list for the same files
        // on each run.
        std::sort(scripts.modules.begin(), scripts.modules.end());
    }

    void ReadGlobalBundle(const Json& root, PublishManifest& manifest) {
        auto it = root.find("globalBundle");
        if (it == root.end()) return;
        if (!it->is_string()) {
            Error("globalBundle", "must be a bundle name");
            return;
        }
        // Only the form of the name is checked. When the key is absent or refused, the default of
        // the manifest stays.
        if (CheckBundleName(it->get<std::string>(), "globalBundle")) manifest.globalBundle = it->get<std::string>();
    }

    // A list of unique names under `key`; `what` names one ("logical name"), `known` says
    // whether a name exists ("" when it does, else the complaint), and the good names land in `out`.
    void ReadNameList(const Json& root, const std::string& key, const std::string& what, const std::string& listed,
                      const std::function<std::string(const std::string&)>& known, std::vector<std::string>& out) {
        // A missing key is fine and leaves `out` as it is.
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_array()) {
            Error(key, "must be a list of " + what + "s");
            return;
        }
        // Only names that passed `known` enter this set, so an unknown name written twice draws
        // its complaint twice and is never called a repeat.
        std::set<std::string> seen;
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string at = key + "[" + std::to_string(i) + "]";
            if (!(*it)[i].is_string()) {
                Error(at, "must be a " + what);
                continue;
            }
            std::string name = (*it)[i].get<std::string>();
            if (const std::string complaint = known(name); !complaint.empty()) {
                Error(at, complaint);
            } else if (!seen.insert(name).second) {
                // `listed` is the lead-in of this message and brings its own trailing space;
                // "firstPackage" passes none.
                Error(at, listed + "\"" + name + "\" is listed twice");
            } else {
                out.push_back(std::move(name));
            }
        }
    }

    void ReadGlobal(const Json& root, PublishManifest& manifest) {
        ReadNameList(root, "global", "logical name", "global resource ", [this](const std::string& name) {
            // Asks for assets that passed the name checks in ReadAsset, so ReadBundles has to have
            // run.
            return assetPlace_.count(name) ? std::string()
                                           : "global resource \"" + name + "\" is not an asset of any bundle";
        }, manifest.global);
    }

    // Bundle names of the manifest a new player downloads before entering the game.
    void ReadFirstPackage(const Json& root, PublishManifest& manifest) {
        // Looks in the accepted bundles only, so a bundle refused earlier is reported here as well
        // if it is listed.
        ReadNameList(root, "firstPackage", "bundle name", "", [&manifest](const std::string& name) {
            return manifest.FindBundle(name) ? std::string() : "\"" + name + "\" is not a bundle of the manifest";
        }, manifest.firstPackage);
    }

    void CheckDependencies(PublishManifest& manifest) {
        // Runs after all bundles are read, so that a bundle may depend on one defined further
        // down.
        std::unordered_set<std::string> defined;
        for (const ManifestBundle& bundle : manifest.bundles) defined.insert(bundle.name);
        for (ManifestBundle& bundle : manifest.bundles) {
            // Index i fits both lists only until the filtered list is stored below; after that the
            // places no longer match the dependencies.
            const auto& places = depPlace_[bundle.name];
            std::vector<std::string> kept;
            for (size_t i = 0; i < bundle.dependencies.size(); ++i) {
                if (!defined.contains(bundle.dependencies[i])) {
                    Error(places[i], "bundle \"" + bundle.name + "\" depends on \"" + bundle.dependencies[i] +
                                         "\", which the manifest does not define");
                } else {
                    // A bundle that names itself is defined and therefore kept; it shows up later
                    // as a cycle of one.
                    kept.push_back(bundle.dependencies[i]);
                }
            }
            // Undefined names are gone from here on, so later steps see only dependencies that the
            // manifest defines.
            bundle.dependencies = std::move(kept);
        }
    }

    // Loading tolerates cycles (a bundle already registered ends the walk), but a cycle means
    // bundles that can never be unloaded apart: report each one once.
    // An explicit stack, not recursion: a chain of many thousand bundles is a valid manifest.
    void WarnAboutCycles(const PublishManifest& manifest) {
        // Holds pointers into manifest.bundles, which must not change during the walk.
        std::unordered_map<std::string, const ManifestBundle*> byName;
        for (const ManifestBundle& bundle : manifest.bundles) byName.emplace(bundle.name, &bundle);
        enum class Mark { Unseen, OnWalk, Done };
        // operator[] adds a missing name with the enum's zero value, which is Unseen. That works
        // only while Unseen stays the first enumerator.
        std::unordered_map<std::string, Mark> marks;
        std::set<std::set<std::string>> reported;
        struct Step {
            const ManifestBundle* bundle;
            size_t next;  // index of the dependency to look at next
        };
        std::vector<Step> walk;
        std::vector<std::string> path;  // names on the walk, parallel to `walk`
        // The one place that pushes, so that marks, walk and path always change together; the
        // matching pops are in the loop below.
        auto enter = [&](const ManifestBundle& bundle) {
            marks[bundle.name] = Mark::OnWalk;
            walk.push_back({&bundle, 0});
            path.push_back(bundle.name);
        };
        for (const ManifestBundle& root : manifest.bundles) {
            // Bundles reached from an earlier root are Done by now and are not walked again.
            if (marks[root.name] != Mark::Unseen) continue;
            enter(root);
            while (!walk.empty()) {
                Step& top = walk.back();
                // All dependencies have been looked at, so the bundle leaves the walk. From now on
                // a link to it closes no cycle and is passed over.
                if (top.next == top.bundle->dependencies.size()) {
                    marks[top.bundle->name] = Mark::Done;
                    walk.pop_back();
                    path.pop_back();
                    continue;
                }
                // The index moves on before enter is called, since that may reallocate `walk` and
                // leave `top` dangling. `dep` stays valid because it refers to the manifest, not
                // to the walk.
                const std::string& dep = top.bundle->dependencies[top.next++];
                auto next = byName.find(dep);
                if (next == byName.end()) continue;
                Mark& mark = marks[dep];
                // A dependency still on the walk leads back to itself. With a -> b -> c and c
                // depending on a, the path is a, b, c and the report reads "a -> b -> c -> a".
                if (mark == Mark::OnWalk) {
                    ReportCycle(path, dep, reported);
                } else if (mark == Mark::Unseen) {
                    enter(*next->second);
                }
            }
        }
    }

    // `dep` must be on `path`, which its OnWalk mark guarantees. Names before it only lead to the
    // cycle and are left out: for path x, a, b and dep a, the members are a and b.
    void ReportCycle(const std::vector<std::string>& path, const std::string& dep,
                     std::set<std::set<std::string>>& reported) {
        auto start = std::find(path.begin(), path.end(), dep);
        std::set<std::string> members(start, path.end());
        // Compared as a set, so the same cycle entered at another bundle counts as known. Two
        // cycles over the same bundles in a different order also give one warning.
        if (!reported.insert(members).second) return;
        std::string text;
        for (auto it = start; it != path.end(); ++it) text += *it + " -> ";
        Warn("", "dependency cycle: " + text + dep);
    }

    fs::path contentDir_;
    fs::path manifestPath_;
    // Content folder with links resolved; empty when that failed.
    fs::path canonicalContent_;
    Diagnostics& diag_;
    std::unordered_map<std::string, std::string> assetPlace_;   // logical name -> where first seen
    std::unordered_map<std::string, std::string> bundlePlace_;  // bundle name -> where first seen
    std::unordered_map<std::string, std::vector<std::string>> depPlace_;  // bundle -> where each dependency was
};

}  // namespace

// "Logic/Game" becomes "Logic%Game%64". The result holds no '/', which logical names may not
// contain. It can be undone only because '%' is refused in script paths.
std::string ScriptAssetName(const std::string& module) {
    std::string name = module;
    std::replace(name.begin(), name.end(), '/', '%');
    return name + "%64";
}

// Expects a lower-case name, as CheckBundleName ensures before the call; other spellings of a
// reserved name are not recognised here.
bool PublishManifest::IsReservedBundleName(const std::string& name) {
    return name == engine::AsciiLower(ResMgr::ResourcePathConfig::CONFIG_BUNDLE) || name == "files";
}

// The pointer leads into `bundles` and is invalid once that vector grows or is moved from. The
// name must match exactly, case included.
const ManifestBundle* PublishManifest::FindBundle(const std::string& name) const {
    for (const ManifestBundle& bundle : bundles) {
        if (bundle.name == name) return &bundle;
    }
    return nullptr;
}

// The reader and its maps live only for this call; what remains are the returned manifest and the
// entries in `diag`.
PublishManifest PublishManifest::Load(const fs::path& contentDir, const fs::path& manifestPath, Diagnostics& diag) {
    return ManifestReader(contentDir, manifestPath, diag).Read();
}

}  // namespace marlin_publish
