/*
 * Describes freshly published bundles in a file list with digests, chooses the resource version
 * and stores both in the package and, when asked, in a resource server folder. Write drives it: it
 * checks the options, loads the previous list and record, lets BuildList digest the files, and
 * compares old with new to decide on the version. The previous state has to be read first, because
 * the same paths are overwritten later. On the server side the files come before the list and the
 * records that refer to them; the package's own list and record follow.
 */
#include "tools/publish/ResourceServerWriter.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AppConst.h"
#include "app/SafePath.h"
#include "app/Util.h"
#include "hotupdate/UpdateConfigs.h"
#include "tools/publish/BundleWriter.h"
#include "tools/publish/FileListBundle.h"

namespace marlin_publish {

namespace fs = std::filesystem;
using ResUpdate::ResourceFile;
using ResUpdate::ResourceFiles;
using Json = nlohmann::ordered_json;

namespace {

// Path of the version record inside the package folder, which is the platform folder that Publish
// passes in.
constexpr const char* PACKAGED_RECORD = "Resources/version.txt";

// An empty file yields an empty string and a file that cannot be read yields nullopt. Callers
// depend on the difference: WriteIfChanged must not take an unreadable file for an empty one.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

// The JSON object in a file, or an empty object when it is missing or not one.
Json ReadObject(const fs::path& path) {
    auto text = ReadFile(path);
    if (!text) return Json::object();
    // With false as the third argument the parser reports bad input through a discarded value
    // instead of an exception. Such a value is not an object, so the next line turns it into an
    // empty one.
    Json json = Json::parse(*text, nullptr, false);
    return json.is_object() ? json : Json::object();
}

// Compares the entries and leaves the version out, since Write uses the result to decide which
// version the new list gets.
bool SameEntries(const ResourceFiles& a, const ResourceFiles& b) { return a.files == b.files; }

// Writes `bytes` to `path` unless the file already holds exactly them.
bool WriteIfChanged(const fs::path& path, const std::string& bytes, std::string* error) {
    // An existing file that cannot be read counts as changed and is written again. When the bytes
    // match, the file is not touched and keeps its modification time.
    auto existing = ReadFile(path);
    if (existing && *existing == bytes) return true;
    return BundleWriter::WriteFileAtomically(path, bytes, error);
}

bool WriteList(const fs::path& path, const ResourceFiles& list, std::string* error) {
    std::string bytes;
    if (!FileListBundle::Build(list, &bytes, error)) return false;
    return WriteIfChanged(path, bytes, error);
}

// Both a missing and an unreadable list lead to nullopt. Write then numbers the files from 1 and,
// unless a version is given, starts again at "1.0.0".
std::optional<ResourceFiles> PreviousList(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::string ignored;  // an unreadable earlier list is simply not carried over
    return ResourceFiles::Load(path.string(), &ignored);
}

// Takes the bytes from the package folder, so the package must be written first. It adds or
// replaces the published names and removes nothing from the folder.
bool CopyPublished(const fs::path& packageDir, const fs::path& folder, const std::vector<std::string>& published,
                   std::string* error) {
    for (const std::string& name : published) {
        auto bytes = ReadFile(packageDir / name);
        if (!bytes) {
            *error = "cannot read " + (packageDir / name).string();
            return false;
        }
        if (!WriteIfChanged(folder / name, *bytes, error)) return false;
    }
    return true;
}

// Keeps the first occurrence of each name, so the order chosen by the caller survives: a, b, a
// becomes ["a","b"]. An empty list gives an empty array.
std::string GuildListJson(const std::vector<std::string>& firstPackage) {
    std::vector<std::string> names;
    for (const std::string& name : firstPackage)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return Json(names).dump();
}

}  // namespace

bool ResourceServerWriter::CheckSigning(const ServerOutputOptions& options, std::string* error) {
    // Without a key the options are valid unless they ask to trust one. With a key there must be a
    // use for it: a server folder whose record it signs, a package that is to trust it, or both.
    if (options.signing.signKey.empty()) {
        if (!options.signing.trustSignKey) return true;
        *error = "--trust-sign-key needs --sign-key";
        return false;
    }
    if (options.serverDir.empty() && !options.signing.trustSignKey) {
        *error = "--sign-key signs the resource server's record: give --server (or --trust-sign-key)";
        return false;
    }
    // The key is loaded only to learn whether that works and is then dropped; Write loads it again
    // when it needs it.
    return UpdateSigningKey::Load(options.signing.signKey, error).has_value();
}

fs::path ResourceServerWriter::ServerFolder(const ServerOutputOptions& options) {
    return options.serverDir / options.packageVersion / GameLogic::AppConst::PlatformPath;
}

std::string ResourceServerWriter::NextVersion(const std::optional<std::string>& previous) {
    // An empty version is treated like a missing one.
    if (!previous || previous->empty()) return "1.0.0";
    const size_t dot = previous->rfind('.');
    // Without a dot the whole text is the last part, so "7" becomes "8". For "1.0.9" the last part
    // is "9", the kept front is "1.0." and the result is "1.0.10", a count upwards with no carry
    // into the part before.
    const std::string last = previous->substr(dot == std::string::npos ? 0 : dot + 1);
    // At most nine digits count as a number, which keeps the conversion below within range. A
    // longer or non-numeric part is left alone and extended, as in "1.0.beta" to "1.0.beta.1".
    const bool numeric = !last.empty() && last.size() < 10 &&
                         std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!numeric) return *previous + ".1";
    return previous->substr(0, dot == std::string::npos ? 0 : dot + 1) + std::to_string(std::stoll(last) + 1);
}

// The published files must already exist in packageDir, as digests and sizes are read from disk.
// The list comes back without a version, which Write sets afterwards. A null `previous` means that
// every file is new.
ResourceFiles ResourceServerWriter::BuildList(const fs::path& packageDir, const std::vector<std::string>& published,
                                              const ResourceFiles* previous) {
    std::map<std::string, ResourceFile> fresh;
    for (const std::string& name : published) {
        const fs::path path = packageDir / name;
        ResourceFile entry;
        entry.fileName = name;
        entry.crc = GameLogic::Util::hash64file(path.string());
        std::error_code ec;
        entry.size = static_cast<int64_t>(fs::file_size(path, ec));
        fresh[name] = std::move(entry);
    }
    ResourceFiles list;
    int32_t nextId = 1;
    // Earlier entries keep their ids and places; new files follow in publishing order.
    if (previous) {
        // Starts above the highest earlier id, counting entries that are about to be dropped, so
        // no new file takes over an id from the previous list. With a=1, b=2, c=3 before and a, b,
        // d published now, the result is a=1, b=2, d=4.
        for (const ResourceFile& old : previous->files) nextId = std::max(nextId, old.id + 1);
        for (const ResourceFile& old : previous->files) {
            auto it = fresh.find(old.fileName);
            if (it == fresh.end()) continue;
            it->second.id = old.id;
            list.files.push_back(it->second);
            // Removing the entry marks the file as placed. The second loop then finds only new
            // files, and a name given twice in `published` is listed once.
            fresh.erase(it);
        }
    }
    for (const std::string& name : published) {
        auto it = fresh.find(name);
        if (it == fresh.end()) continue;
        it->second.id = nextId++;
        list.files.push_back(it->second);
        fresh.erase(it);
    }
    return list;
}

bool ResourceServerWriter::Write(const ServerOutputOptions& options, const fs::path& packageDir,
                                 const std::vector<std::string>& published, const std::vector<std::string>& firstPackage,
                                 ServerOutputReport* report, std::string* error) {
    std::string why;
    // The version becomes a single folder name in the server path, so a slash is refused even
    // where the result would be a clean relative path.
    if (!GameCore::SafePath::CleanRelative(options.packageVersion, &why) ||
        options.packageVersion.find('/') != std::string::npos) {
        *error = "package version \"" + options.packageVersion + "\" cannot be a folder name";
        return false;
    }
    const std::string listName = ResUpdate::UpdateConfigs::FILES();
    const bool withServer = !options.serverDir.empty();
    // The key is loaded before anything is written, so a bad key leaves the server as it was.
    if (!CheckSigning(options, error)) return false;
    std::optional<UpdateSigningKey> key;
    if (!options.signing.signKey.empty()) key = UpdateSigningKey::Load(options.signing.signKey, error);
    if (!options.signing.signKey.empty() && !key) return false;
    const fs::path folder = withServer ? ServerFolder(options) : fs::path();
    // With a server folder its list is the one to continue, not the package's, because ids and
    // version have to follow on from what the server offers. The version record below is chosen by
    // the same rule.
    const fs::path previousListPath = withServer ? folder / listName : packageDir / listName;

    const std::optional<ResourceFiles> previous = PreviousList(previousListPath);
    ResourceFiles list = BuildList(packageDir, published, previous ? &*previous : nullptr);
    const Json previousRecord = withServer ? ReadObject(folder / GameLogic::AppConst::GameVersionFile)
                                           : ReadObject(packageDir / PACKAGED_RECORD);
    // A record without a text "version" counts as having none. The choice then goes in order: a
    // version given in the options wins, unchanged entries keep the old one, and anything else
    // gets the next. With "1.0.4" recorded and one digest changed, the list gets "1.0.5"; with no
    // previous list it gets "1.0.0" even if a record exists.
    std::optional<std::string> previousVersion;
    if (previousRecord.contains("version") && previousRecord["version"].is_string())
        previousVersion = previousRecord["version"].get<std::string>();
    if (!options.resVersion.empty())
        list.version = options.resVersion;
    else if (previous && previousVersion && SameEntries(*previous, list))
        list.version = *previousVersion;
    else
        list.version = NextVersion(previous ? previousVersion : std::nullopt);

    if (withServer) {
        // The order matters if the run stops halfway: version.txt changes only after the files and
        // their list are in place, so a failure up to that point leaves the old version announced.
        // The signed record comes last because it covers the others.
        if (!CopyPublished(packageDir, folder, published, error)) return false;
        if (!WriteList(folder / listName, list, error)) return false;
        Json record = Json::object();
        record["packageVersion"] = options.packageVersion;
        record["version"] = list.version;
        if (!WriteIfChanged(folder / GameLogic::AppConst::GameVersionFile, record.dump(1, '\t'), error)) return false;
        if (!WriteIfChanged(folder / GameLogic::AppConst::GuildFile, GuildListJson(firstPackage), error)) return false;
        // Stays 0 when there is no key, which the report uses to say that no signed record was
        // written.
        uint64_t sequence = 0;
        if (key && !UpdateRecordWriter::Write(*key, options.signing, options.packageVersion, folder, list, &sequence,
                                              error))
            return false;
        if (report) report->recordSequence = sequence;
    }

    // The package gets the same list and version as the server, and without a server this is the
    // only copy.
    if (!WriteList(packageDir / listName, list, error)) return false;
    // Starts from the record already in the package so that its other keys survive. The three
    // values set below replace whatever it held for them.
    Json packaged = ReadObject(packageDir / PACKAGED_RECORD);
    packaged["version"] = list.version;
    packaged["packageVersion"] = options.packageVersion;
    packaged["resUrl"] = options.resUrl;
    if (!WriteIfChanged(packageDir / PACKAGED_RECORD, packaged.dump(1, '\t'), error)) return false;
    // Independent of the server folder: with trustSignKey and no server, nothing is signed but the
    // package still receives the key.
    if (key && options.signing.trustSignKey) {
        if (!UpdateRecordWriter::TrustKeyInPackage(packageDir, *key, error)) return false;
        if (report) report->keyTrusted = true;
    }

    if (report) {
        report->resVersion = list.version;
        report->serverFolder = folder;
        report->files = list.files.size();
        std::map<std::string, std::string> before;
        // Each digest is joined with the size, so a difference in either counts as a change; a new
        // id alone does not. With a and b before, and now a changed a plus a new c, two files are
        // changed and one is removed. Without a previous list every file counts as changed.
        if (previous)
            for (const ResourceFile& f : previous->files) before[f.fileName] = f.crc + "/" + std::to_string(f.size);
        std::set<std::string> now;
        for (const ResourceFile& f : list.files) {
            now.insert(f.fileName);
            auto it = before.find(f.fileName);
            if (it == before.end() || it->second != f.crc + "/" + std::to_string(f.size)) ++report->changedFiles;
        }
        for (const auto& [name, digest] : before)
            if (!now.count(name)) ++report->removedFiles;
    }
    return true;
}

}  // namespace marlin_publish
