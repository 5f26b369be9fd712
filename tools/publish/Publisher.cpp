#include "tools/publish/Publisher.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "resources/ResConfig.h"
#include "tools/publish/BundleWriter.h"

namespace marlin_publish {

namespace fs = std::filesystem;

namespace {

// Source folder recorded for assets the tool generates itself.
constexpr const char* GENERATED_FOLDER = "generated";

struct PlannedBundle {
    std::string fileName;
    BundleWriter writer;
};

bool ReadWholeFile(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *out = std::move(bytes).str();
    return !in.bad();
}

std::string BundleFile(const std::string& name) { return name + ResMgr::ResConfig::ABExtName; }

// Indices into a name list shared by many resources, first-seen order.
class NameList {
public:
    int32_t IndexOf(const std::string& name) {
        auto [it, fresh] = index_.emplace(name, static_cast<int32_t>(names_.size()));
        if (fresh) names_.push_back(name);
        return it->second;
    }
    std::vector<std::string> Take() { return std::move(names_); }

private:
    std::vector<std::string> names_;
    std::map<std::string, int32_t> index_;
};

std::string GlobalConfigJson(const std::vector<std::string>& names) {
    nlohmann::ordered_json json;
    json["Configs"] = names;
    return json.dump(1, '\t');
}

// Builds every bundle in memory and the table that indexes them; false on an unreadable source.
bool Plan(const PublishManifest& manifest, std::vector<PlannedBundle>& plan, ResMgr::ResourcePathConfig& table,
          PublishReport& report) {
    NameList folders;
    NameList bundleNames;
    ResMgr::ResourcePathConfig::OrderedMap<ResMgr::ResPathInfo> infos;
    ResMgr::ResourcePathConfig::OrderedMap<ResMgr::AssetBundleInfo> bundleInfos;
    std::map<std::string, size_t> planIndex;

    auto addBundle = [&](const std::string& name, const std::vector<std::string>& deps) {
        std::vector<std::string> depFiles;
        for (const std::string& dep : deps) depFiles.push_back(BundleFile(dep));
        bundleNames.IndexOf(name);
        bundleInfos.emplace_back(BundleFile(name), ResMgr::AssetBundleInfo(BundleFile(name), std::move(depFiles)));
        planIndex[name] = plan.size();
        plan.push_back(PlannedBundle{BundleFile(name), {}});
    };

    for (const ManifestBundle& bundle : manifest.bundles) {
        addBundle(bundle.name, bundle.dependencies);
        for (const ManifestAsset& asset : bundle.assets) {
            std::string bytes;
            if (!ReadWholeFile(manifest.contentDir / asset.file, &bytes)) {
                report.diag.errors.push_back("cannot read " + (manifest.contentDir / asset.file).string());
                return false;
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

    table.Init(folders.Take(), bundleNames.Take(), infos, bundleInfos);
    table.OnAfterDeserialize();

    PlannedBundle config{ResMgr::ResourcePathConfig::ConfigBundleFileName(), {}};
    table.OnBeforeSerialize();
    config.writer.Add(std::string(ResMgr::ResourcePathConfig::ASSET_NAME) + ".asset", table.ToJson());
    plan.push_back(std::move(config));
    return true;
}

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

// The file list and version records of what was just written (see ResourceServerWriter).
bool WriteUpdateSide(const PublishOptions& options, const PublishManifest& manifest, PublishReport& report) {
    std::vector<std::string> published;
    for (const PublishedBundle& bundle : report.bundles) published.push_back(bundle.fileName);
    // The path table is needed by every bundle lookup, so a new player always gets it first.
    std::vector<std::string> firstPackage{ResMgr::ResourcePathConfig::ConfigBundleFileName()};
    for (const std::string& name : manifest.firstPackage) firstPackage.push_back(BundleFile(name));
    std::string error;
    if (!ResourceServerWriter::Write(options.server, options.outDir, published, firstPackage, &report.server, &error)) {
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
        if (!report.diag.errors.empty()) return report;
        if (options.outDir.empty()) {
            report.diag.errors.push_back("no output folder given");
            return report;
        }
        std::vector<PlannedBundle> plan;
        if (!Plan(manifest, plan, report.table, report)) return report;
        report.ok = WriteAll(plan, options.outDir, report) && WriteUpdateSide(options, manifest, report);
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
        out << "  " << std::left << std::setw(32) << bundle.fileName << std::right << std::setw(4) << bundle.assets
            << (bundle.assets == 1 ? " asset " : " assets") << std::setw(10) << bundle.bytes << " bytes\n";
    }
    out << "file list: " << report.server.files << " files, resource version " << report.server.resVersion
        << " (changed: " << report.server.changedFiles << ", removed: " << report.server.removedFiles << ")\n";
    if (!report.server.serverFolder.empty()) out << "resource server: " << report.server.serverFolder.string() << "\n";
    out << "bundles: " << report.bundles.size() << ", assets: " << report.assetCount << ", bytes: " << report.totalBytes
        << ", warnings: " << report.diag.warnings.size() << "\n";
}

}  // namespace

int RunPublish(const PublishOptions& options) {
    const PublishReport report = Publish(options);
    std::ostream& out = options.out ? *options.out : std::cout;
    std::ostream& err = options.err ? *options.err : std::cerr;
    for (const std::string& warning : report.diag.warnings) err << "warning: " << warning << "\n";
    if (!report.ok) {
        for (const std::string& error : report.diag.errors) err << "error: " << error << "\n";
        err << "marlin publish: " << report.diag.errors.size() << " error(s)"
            << (report.bundles.empty() ? ", nothing written" : ", output incomplete") << "\n";
        return 1;
    }
    PrintSummary(options, report, out);
    return 0;
}

}  // namespace marlin_publish
