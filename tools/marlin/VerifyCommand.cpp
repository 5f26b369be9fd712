// `marlin verify`: the offline check of a data directory against a file list. Prints what an
// update would keep, replace, download and delete, with the same decisions the client takes,
// and exits with 1 when anything differs (0 when the directory is current, 2 on bad input).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/DataDirectoryPlan.h"
#include "hotupdate/ResourceFiles.h"
#include "hotupdate/ServerFileName.h"
#include "hotupdate/UpdateConfigs.h"
#include "tools/marlin/Commands.h"

namespace marlin_cli {

namespace {

struct VerifyOptions {
    std::string data;
    std::string list;
    std::string packageList;
    bool quiet = false;
};

void PrintGroup(const char* action, const std::vector<std::string>& names, bool quiet) {
    if (quiet) return;
    for (const std::string& name : names) std::printf("%-12s %s\n", action, name.c_str());
}

std::optional<ResUpdate::ResourceFiles> ReadList(const std::string& path, const char* what) {
    std::string error;
    auto list = ResUpdate::ResourceFiles::Load(path, &error);
    if (!list) std::fprintf(stderr, "marlin verify: %s: %s\n", what, error.c_str());
    return list;
}

int Verify(const VerifyOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.data, ec)) {
        std::fprintf(stderr, "marlin verify: data directory '%s' does not exist\n", options.data.c_str());
        return 2;
    }
    const auto list = ReadList(options.list, "--list");
    if (!list) return 2;
    std::optional<ResUpdate::ResourceFiles> packaged;
    if (!options.packageList.empty()) {
        packaged = ReadList(options.packageList, "--package-list");
        if (!packaged) return 2;
    }
    std::string root = fs::absolute(options.data).lexically_normal().string();
    if (!root.ends_with('/')) root += '/';
    for (const ResUpdate::ResourceFile& file : list->files) {
        std::string why;
        if (!ResUpdate::ServerFileName::IsSafe(root, file.fileName, &why)) {
            std::fprintf(stderr, "marlin verify: the list names %s; a client would refuse the whole list\n", why.c_str());
            return 2;
        }
    }
    const auto result = ResUpdate::DataDirectoryPlan::Check(root, list->files, packaged ? &packaged->files : nullptr,
                                                            ResUpdate::UpdateConfigs::FILES());
    PrintGroup("keep", result.kept, options.quiet);
    PrintGroup("packaged", result.fromPackage, options.quiet);
    PrintGroup("replace", result.replaced, options.quiet);
    PrintGroup("download", result.downloaded, options.quiet);
    PrintGroup("delete", result.deleted, options.quiet);
    std::printf("kept: %zu, from package: %zu, replaced: %zu, downloaded: %zu (%lld bytes), deleted: %zu\n",
                result.kept.size(), result.fromPackage.size(), result.replaced.size(), result.downloaded.size(),
                static_cast<long long>(result.downloadBytes), result.deleted.size());
    return result.Differs() ? 1 : 0;
}

}  // namespace

void AddVerifyCommand(CLI::App& cli) {
    auto options = std::make_shared<VerifyOptions>();
    auto* verify = cli.add_subcommand("verify", "Check a data directory against a file list, offline");
    verify->add_option("--data", options->data, "Data directory to check")->required();
    verify->add_option("--list", options->list, "File list (files.bundle) the directory should match")->required();
    verify->add_option("--package-list", options->packageList,
                       "The packaged file list, when the package directory holds current copies");
    verify->add_flag("-q,--quiet", options->quiet, "Print only the summary");
    verify->callback([options] {
        const int status = Verify(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
}

}  // namespace marlin_cli
