/*
 * Turns a manifest into bundles held in memory, then writes them and the files around them into
 * the package folder. Publish drives the work: Plan reads the asset sources, fills one writer per
 * bundle and builds the path table, and the signing and folder checks add their findings. Only
 * when no error was collected do WriteAll, WriteSettings, WriteLooseScripts and WriteUpdateSide
 * run, in that order. They share the PublishReport: its diag decides whether writing starts, and
 * its bundles list, filled by WriteAll, feeds WriteUpdateSide and the summary. RunPublish wraps
 * Publish for the command line.
 */
#include "tools/publish/Publisher.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFileWriter.h"
#include "resources/ResConfig.h"
#include "tools/publish/BundleWriter.h"
#include "tools/publish/ContentCheck.h"
#include "tools/publish/ContentFolderCheck.h"
#include "tools/publish/PackageLayout.h"
#include "tools/publish/PrefabCheck.h"

namespace marlin_publish {

namespace fs = std::filesystem;

namespace {

// Source folder recorded for assets the tool generates itself.
constexpr const char* GENERATED_FOLDER = "generated";
constexpr const char* PLATFORM_FOLDER = PackageLayout::PLATFORM_FOLDER;
constexpr const char* SETTINGS_FOLDER = PackageLayout::SETTINGS_FOLDER;
constexpr const char* LOOSE_SCRIPTS_FOLDER = PackageLayout::LOOSE_SCRIPTS_FOLDER;
// The table knows this asset by the bare name; inside the script bundle its entry is
// "InitLuas.txt".
constexpr const char* INIT_LUAS_NAME = "InitLuas";

// One output file before it is written: the name carries the bundle extension and is relative to
// the platform folder. The writer keeps the asset bytes in memory until WriteAll, which is what
// lets Plan fail without touching the disk.
struct PlannedBundle {
    std::string fileName;
    BundleWriter writer;
};

// Binary mode keeps the bytes as they are, without newline conversion. An empty file counts as
// read and gives an empty string; when the file cannot be opened, *out keeps its old value.
bool ReadWholeFile(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *out = std::move(bytes).str();
    return !in.bad();
}

// The manifest and the table's name list use bare bundle names, while plan entries, dependency
// lists and the report use file names. Every step from the first form to the second goes through
// here.
std::string BundleFile(const std::string& name) { return name + ResMgr::ResConfig::ABExtName; }

// Indices into a name list shared by many resources, first-seen order.
class NameList {
public:
    // The size is taken before the push, so a new name gets the position it is about to fill, and
    // a known name gets its old one: "ui", "fx", "ui" give 0, 1, 0. Indices stay valid because
    // names are never removed or reordered.
    int32_t IndexOf(const std::string& name) {
        auto [it, fresh] = index_.emplace(name, static_cast<int32_t>(names_.size()));
        if (fresh) names_.push_back(name);
        return it->second;
    }
    // Empties the list but not index_, so call it once, after the last IndexOf.
    std::vector<std::string> Take() { return std::move(names_); }

private:
    std::vector<std::string> names_;
    std::map<std::string, int32_t> index_;
};

// An empty list still yields "Configs" with an empty array, not null. The JSON library throws on
// names that are not valid UTF-8, which ends in the catch of Publish.
std::string GlobalConfigJson(const std::vector<std::string>& names) {
    nlohmann::ordered_json json;
    json["Configs"] = names;
    return json.dump(1, '\t');
}

// What the client would refuse of an asset's bytes, by its kind (the source extension).
std::vector<std::string> AssetContentProblems(const ManifestAsset& asset, const std::string& bytes) {
    // A prefab can return several problems at once; the other checked kinds return one at most.
    // Extensions not named here pass through without a content check.
    if (asset.extension == ".prefab") return PrefabCheck::Problems(asset.file, bytes);
    std::optional<std::string> error;
    if (asset.extension == ".asset" || asset.extension == ".json" || asset.extension == ".mixer")
        error = ContentCheck::JsonError(asset.file, bytes);
    else if (asset.extension == ".lua")
        error = ContentCheck::LuaError(asset.file, bytes);
    return error ? std::vector<std::string>{*error} : std::vector<std::string>{};
}

// The InitLuas list: the scripts folder's InitLuas.txt, else every module in name order.
bool InitLuasText(const PublishManifest& manifest, std::string* text, PublishReport& report) {
    const ManifestScripts& scripts = manifest.scripts;
    // A list supplied by the content folder is used byte for byte and is not compared with the
    // modules here.
    if (!scripts.initLuasFile.empty()) {
        if (ReadWholeFile(manifest.contentDir / scripts.initLuasFile, text)) return true;
        report.diag.errors.push_back("cannot read " + (manifest.contentDir / scripts.initLuasFile).string());
        return false;
    }
    text->clear();
    // Modules "Logic/Game" and "Main" give "Logic/Game\nMain\n". The module paths are written as
    // they stand, not in the "%" form of ScriptAssetName. With no modules the text is empty and
    // InitLuas is still published.
    for (const std::string& module : scripts.modules) *text += module + "\n";
    return true;
}

// The script bundle: InitLuas always (the script loader needs it at start), and in bundle mode
// every script as the asset its module path names.
bool PlanScripts(const PublishManifest& manifest, PlannedBundle& bundle, NameList& folders, NameList& bundleNames,
                 ResMgr::ResourcePathConfig::OrderedMap<ResMgr::ResPathInfo>& infos,
                 ResMgr::ResourcePathConfig::OrderedMap<ResMgr::AssetBundleInfo>& bundleInfos, PublishReport& report) {
    const ManifestScripts& scripts = manifest.scripts;
    // All rows added below share this index, so the bundle name has to enter the list before the
    // first of them.
    const int32_t bundleIndex = bundleNames.IndexOf(scripts.bundle);
    bundleInfos.emplace_back(BundleFile(scripts.bundle), ResMgr::AssetBundleInfo(BundleFile(scripts.bundle), {}));
    // Keeps the three records of an asset in step: the entry in the writer, with extension; the
    // table row, whose name and extension are separate; and the count for the summary.
    auto add = [&](const std::string& name, const std::string& extension, const std::string& folder, std::string bytes) {
        bundle.writer.Add(name + extension, std::move(bytes));
        infos.emplace_back(name, ResMgr::ResPathInfo(name, extension, folders.IndexOf(folder), bundleIndex));
        ++report.assetCount;
    };
    std::string initLuas;
    if (!InitLuasText(manifest, &initLuas, report)) return false;
    add(INIT_LUAS_NAME, ".txt", scripts.folder, std::move(initLuas));
    // Loose scripts are copied later by WriteLooseScripts; the bundle then holds InitLuas alone.
    if (!scripts.inBundle) return true;
    for (const std::string& module : scripts.modules) {
        std::string bytes;
        const fs::path file = manifest.contentDir / scripts.folder / (module + ".lua");
        if (!ReadWholeFile(file, &bytes)) {
            report.diag.errors.push_back("cannot read " + file.string());
            return false;
        }
        // The folder recorded is the script's own, not the scripts root: with root "Lua", module
        // "Logic/Game" records "Lua/Logic", while its entry is named "Logic%Game%64.lua".
        const std::string folder = (fs::path(scripts.folder) / module).parent_path().generic_string();
        add(ScriptAssetName(module), ".lua", folder, std::move(bytes));
    }
    return true;
}

// Builds every bundle in memory and the table that indexes them; false on an unreadable source.
bool Plan(const PublishManifest& manifest, const fs::path& manifestPath, std::vector<PlannedBundle>& plan,
          ResMgr::ResourcePathConfig& table, PublishReport& report) {
    NameList folders;
    NameList bundleNames;
    ResMgr::ResourcePathConfig::OrderedMap<ResMgr::ResPathInfo> infos;
    ResMgr::ResourcePathConfig::OrderedMap<ResMgr::AssetBundleInfo> bundleInfos;
    // Positions in plan rather than pointers, because plan grows and may move its elements.
    std::map<std::string, size_t> planIndex;

    // Registers a bundle in every place that must know it: the name list, the dependency table,
    // planIndex and plan. The new bundle is then plan.back(), which the asset loop relies on.
    auto addBundle = [&](const std::string& name, const std::vector<std::string>& deps) {
        std::vector<std::string> depFiles;
        for (const std::string& dep : deps) depFiles.push_back(BundleFile(dep));
        bundleNames.IndexOf(name);
        bundleInfos.emplace_back(BundleFile(name), ResMgr::AssetBundleInfo(BundleFile(name), std::move(depFiles)));
        planIndex[name] = plan.size();
        plan.push_back(PlannedBundle{BundleFile(name), {}});
    };

    // Content problems only clear this flag, so the loop goes on and one run lists the problems of
    // all assets. An unreadable file returns at once instead.
    bool ok = true;
    for (size_t b = 0; b < manifest.bundles.size(); ++b) {
        const ManifestBundle& bundle = manifest.bundles[b];
        addBundle(bundle.name, bundle.dependencies);
        for (size_t a = 0; a < bundle.assets.size(); ++a) {
            const ManifestAsset& asset = bundle.assets[a];
            std::string bytes;
            if (!ReadWholeFile(manifest.contentDir / asset.file, &bytes)) {
                report.diag.errors.push_back("cannot read " + (manifest.contentDir / asset.file).string());
                return false;
            }
            for (const std::string& problem : AssetContentProblems(asset, bytes)) {
                // The indices count from zero, as in the JSON arrays: the second asset of the
                // first bundle is reported as bundles[0].assets[1].
                report.diag.errors.push_back(manifestPath.string() + ": bundles[" + std::to_string(b) + "].assets[" +
                                             std::to_string(a) + "]: " + problem);
                ok = false;
            }
            plan.back().writer.Add(asset.name + asset.extension, std::move(bytes));
            infos.emplace_back(asset.name, ResMgr::ResPathInfo(asset.name, asset.extension, folders.IndexOf(asset.folder),
                                                               bundleNames.IndexOf(bundle.name)));
            ++report.assetCount;
        }
    }

    // The list of global resources travels as a data asset of its own.
    if (!planIndex.count(manifest.globalBundle)) addBundle(manifest.globalBundle, {});
    plan[planIndex[manifest.globalBundle]].writer.Add(std::string(PublishManifest::GLOBAL_CONFIG_NAME) + ".asset",
                                                      GlobalConfigJson(manifest.global));
    infos.emplace_back(PublishManifest::GLOBAL_CONFIG_NAME,
                       ResMgr::ResPathInfo(PublishManifest::GLOBAL_CONFIG_NAME, ".asset", folders.IndexOf(GENERATED_FOLDER),
                                           bundleNames.IndexOf(manifest.globalBundle)));
    ++report.assetCount;

    // PlanScripts holds a reference to the new element of plan, so it must not add to plan itself.
    // The bundle is made whenever scripts are present, in loose mode too, because InitLuas travels
    // in it.
    if (manifest.scripts.present && !PlanScripts(manifest, plan.emplace_back(PlannedBundle{BundleFile(manifest.scripts.bundle), {}}),
                                                 folders, bundleNames, infos, bundleInfos, report))
        return false;

    // All rows must be complete by now: Take empties the name lists, and a bundle planned later
    // would be missing from the table.
    table.Init(folders.Take(), bundleNames.Take(), infos, bundleInfos);
    table.OnAfterDeserialize();

    // The configuration bundle carries the table and has no row in it, nor does it count in
    // assetCount. It goes last into plan, so WriteAll writes it after every bundle the table
    // indexes.
    PlannedBundle config{ResMgr::ResourcePathConfig::ConfigBundleFileName(), {}};
    table.OnBeforeSerialize();
    config.writer.Add(std::string(ResMgr::ResourcePathConfig::ASSET_NAME) + ".asset", table.ToJson());
    plan.push_back(std::move(config));
    return ok;
}

// The source is read in full before the target is touched, so an unreadable source leaves an
// existing target alone. The result of creating the folder is not looked at; the write decides
// success.
bool CopyFileAtomically(const fs::path& from, const fs::path& to, PublishReport& report) {
    std::string bytes;
    if (!ReadWholeFile(from, &bytes)) {
        report.diag.errors.push_back("cannot read " + from.string());
        return false;
    }
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    std::string what;
    if (auto error = engine::AtomicFileWriter::WriteFile(to, bytes, &what)) {
        report.diag.errors.push_back("cannot write " + to.string() + ": " + error.message() + " (" + what + ")");
        return false;
    }
    return true;
}

// Resources/: every regular file of the settings folder.
bool WriteSettings(const PublishManifest& manifest, const fs::path& platformDir, PublishReport& report) {
    if (manifest.settings.empty()) return true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(manifest.contentDir / manifest.settings, ec)) {
        // Only the top level is walked: subfolders are skipped, and each file keeps its bare name
        // in the target.
        if (!entry.is_regular_file(ec)) continue;
        if (!CopyFileAtomically(entry.path(), platformDir / SETTINGS_FOLDER / entry.path().filename(), report))
            return false;
        ++report.settingsFiles;
    }
    return !ec;
}

// ManagedResources/~Lua/: the scripts as they are, replacing what an earlier publish left, so
// a deleted script cannot still be required.
bool WriteLooseScripts(const PublishManifest& manifest, const fs::path& outDir, PublishReport& report) {
    if (!manifest.scripts.present || manifest.scripts.inBundle) return true;
    const fs::path target = outDir / LOOSE_SCRIPTS_FOLDER;
    std::error_code ec;
    // Must come before the copy loop, which fills the same folder again.
    fs::remove_all(target, ec);
    for (const std::string& module : manifest.scripts.modules) {
        const std::string file = module + ".lua";
        if (!CopyFileAtomically(manifest.contentDir / manifest.scripts.folder / file, target / file, report)) return false;
        ++report.looseScripts;
    }
    return true;
}

// Stops at the first failure, and a bundle enters the report only after its write succeeded. So
// report.bundles tells what reached the disk, and since the configuration bundle is last, a
// failure before it leaves an earlier path table in place.
bool WriteAll(const std::vector<PlannedBundle>& plan, const fs::path& outDir, PublishReport& report) {
    for (const PlannedBundle& bundle : plan) {
        uint64_t bytes = 0;
        std::string error;
        if (!bundle.writer.WriteTo(outDir / bundle.fileName, &bytes, &error)) {
            report.diag.errors.push_back(error);
            return false;
        }
        report.bundles.push_back(PublishedBundle{bundle.fileName, bundle.writer.EntryCount(), bytes});
        report.totalBytes += bytes;
    }
    return true;
}

// The signing options are checked before anything is written, like the manifest.
void CheckSigning(const ServerOutputOptions& server, PublishReport& report) {
    std::string error;
    if (!ResourceServerWriter::CheckSigning(server, &error)) report.diag.errors.push_back(error);
}

// The file list and version records of what was just written (see ResourceServerWriter).
bool WriteUpdateSide(const PublishOptions& options, const PublishManifest& manifest, const fs::path& platformDir,
                     PublishReport& report) {
    std::vector<std::string> published;
    // Taken from the report rather than the plan, so WriteAll must have run first.
    for (const PublishedBundle& bundle : report.bundles) published.push_back(bundle.fileName);
    // The path table is needed by every bundle lookup, so a new player always gets it first.
    std::vector<std::string> firstPackage{ResMgr::ResourcePathConfig::ConfigBundleFileName()};
    // So are the bundles start-up reads before the scripts run: the global resources and the
    // script bundle (InitLuas).
    auto addOnce = [&firstPackage](const std::string& file) {
        // Keeps first-seen order and drops repeats. With global resources, scripts in
        // "lua/scripts" and a manifest list of "lua/scripts" and "ui", the result is the
        // configuration bundle, the global bundle, "lua/scripts" and "ui", each once.
        if (std::find(firstPackage.begin(), firstPackage.end(), file) == firstPackage.end()) firstPackage.push_back(file);
    };
    if (!manifest.global.empty()) addOnce(BundleFile(manifest.globalBundle));
    if (manifest.scripts.present) addOnce(BundleFile(manifest.scripts.bundle));
    for (const std::string& name : manifest.firstPackage) addOnce(BundleFile(name));
    std::string error;
    if (!ResourceServerWriter::Write(options.server, platformDir, published, firstPackage, &report.server, &error)) {
        report.diag.errors.push_back(error);
        return false;
    }
    return true;
}

}  // namespace

PublishReport Publish(const PublishOptions& options) {
    PublishReport report;
    try {
        const fs::path manifestPath =
            options.manifest.empty() ? options.contentDir / PublishManifest::FILE_NAME : options.manifest;
        const PublishManifest manifest = PublishManifest::Load(options.contentDir, manifestPath, report.diag);
        // Planning would work on an unusable manifest, so its errors are reported alone.
        if (!report.diag.errors.empty()) return report;
        if (options.outDir.empty()) {
            report.diag.errors.push_back("no output folder given");
            return report;
        }
        if (manifest.settings.empty())
            report.notes.push_back("the manifest names no \"settings\" folder, so the package has no " +
                                   std::string(PLATFORM_FOLDER) + "/" + SETTINGS_FOLDER +
                                   "/gameSetting.txt and the client cannot start from it alone");
        // With --out "build/Android" the bundles would land in "build/Android/Android". This is a
        // warning only; publishing goes on.
        if (options.outDir.filename() == PLATFORM_FOLDER)
            report.diag.warnings.push_back("the output folder " + options.outDir.string() +
                                           " is named like the platform folder; --out names the package, which "
                                           "receives " + PLATFORM_FOLDER + "/ itself");
        CheckSigning(options.server, report);
        ContentFolderCheck folder(manifest, manifestPath, report.diag);
        folder.CheckResourceUrl(options.server);
        std::vector<PlannedBundle> plan;
        // The result is kept instead of returning here, so that the folder checks below still run
        // and their findings appear in the same report.
        const bool planned = Plan(manifest, manifestPath, plan, report.table, report);
        folder.CheckScripts();
        folder.CheckSettings(options.server);
        folder.CheckUnlistedFiles(options.strict);
        // The signing and folder checks return nothing, so their errors show only in diag; testing
        // planned alone would miss them.
        if (!planned || !report.diag.errors.empty()) return report;
        const fs::path platformDir = options.outDir / PLATFORM_FOLDER;
        // The chain stops at the first step that fails, and ok is true only when all four
        // succeeded. Files written before the failure stay on disk.
        report.ok = WriteAll(plan, platformDir, report) && WriteSettings(manifest, platformDir, report) &&
                    WriteLooseScripts(manifest, options.outDir, report) &&
                    WriteUpdateSide(options, manifest, platformDir, report);
    } catch (const std::exception& e) {
        report.diag.errors.push_back(std::string("publish failed: ") + e.what());
        report.ok = false;
    }
    return report;
}

namespace {

void PrintSummary(const PublishOptions& options, const PublishReport& report, std::ostream& out) {
    out << "marlin publish: " << options.contentDir.string() << " -> " << options.outDir.string() << "\n";
    for (const PublishedBundle& bundle : report.bundles) {
        // The space after the singular "asset" makes it as wide as "assets", so the byte column
        // lines up.
        out << "  " << std::left << std::setw(32) << bundle.fileName << std::right << std::setw(4) << bundle.assets
            << (bundle.assets == 1 ? " asset " : " assets") << std::setw(10) << bundle.bytes << " bytes\n";
        if (!options.verbose) continue;
        for (const ResMgr::ResPathInfo& info : report.table.resInfoList) {
            // The name list has no extensions, so one is added before comparing with the file
            // name. The configuration bundle prints no assets here, because the table has no rows
            // for it.
            const std::string& owner = report.table.resAbNameList[static_cast<size_t>(info.resAbNameIndex)];
            if (owner + ResMgr::ResConfig::ABExtName == bundle.fileName)
                out << "      " << info.resName << info.extension << "\n";
        }
    }
    for (const std::string& note : report.notes) out << "note: " << note << "\n";
    if (report.settingsFiles > 0)
        out << "  " << PLATFORM_FOLDER << "/" << SETTINGS_FOLDER << "/: " << report.settingsFiles << " settings file"
            << (report.settingsFiles == 1 ? "" : "s") << "\n";
    if (report.looseScripts > 0)
        out << "  " << LOOSE_SCRIPTS_FOLDER << "/: " << report.looseScripts << " script"
            << (report.looseScripts == 1 ? "" : "s") << "\n";
    out << "file list: " << report.server.files << " files, resource version " << report.server.resVersion
        << " (changed: " << report.server.changedFiles << ", removed: " << report.server.removedFiles << ")\n";
    if (!report.server.serverFolder.empty()) out << "resource server: " << report.server.serverFolder.string() << "\n";
    if (report.server.recordSequence > 0)
        out << "signed update record: sequence " << report.server.recordSequence << "\n";
    if (report.server.keyTrusted) out << "the package's deploy.json trusts the signing key (updatePublicKey)\n";
    out << "bundles: " << report.bundles.size() << ", assets: " << report.assetCount << ", bytes: " << report.totalBytes
        << ", warnings: " << report.diag.warnings.size() << "\n";
}

}  // namespace

int RunPublish(const PublishOptions& options) {
    const PublishReport report = Publish(options);
    std::ostream& out = options.out ? *options.out : std::cout;
    std::ostream& err = options.err ? *options.err : std::cerr;
    // Warnings are printed on success and failure alike, and quiet does not suppress them.
    for (const std::string& warning : report.diag.warnings) err << "warning: " << warning << "\n";
    if (!report.ok) {
        for (const std::string& error : report.diag.errors) err << "error: " << error << "\n";
        // Bundles are the first thing written, so an empty list is taken to mean that nothing was.
        err << "marlin publish: " << report.diag.errors.size() << " error(s)"
            << (report.bundles.empty() ? ", nothing written" : ", output incomplete") << "\n";
        return 1;
    }
    if (!options.quiet) PrintSummary(options, report, out);
    return 0;
}

}  // namespace marlin_publish
