// `marlin verify`: the offline check of a data directory against a file list. Prints what an
// update would keep, replace, download and delete, with the same decisions the client takes,
// and exits with 1 when anything differs (0 when the directory is current, 2 on bad input:
// no such directory, an unreadable list, a list naming a path the client would refuse).
// Like the client it takes the digests of unchanged files from the directory's digest record
// and brings the record up to date; --full reads every file and neither reads nor writes it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/DataDirectoryPlan.h"
#include "hotupdate/DataDirectoryScan.h"
#include "hotupdate/FileDigestPool.h"
#include "hotupdate/ResourceFiles.h"
#include "hotupdate/ServerFileName.h"
#include "hotupdate/UpdateConfigs.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OutputOptions.h"

namespace marlin_cli {

namespace {

struct VerifyOptions {
    std::string data;
    std::string list;
    std::string packageList;
    bool full = false;
    int threads = 0;
    OutputOptions output;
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
        return EXIT_USAGE;
    }
    const auto list = ReadList(options.list, "--list");
    if (!list) return EXIT_USAGE;
    std::optional<ResUpdate::ResourceFiles> packaged;
    if (!options.packageList.empty()) {
        packaged = ReadList(options.packageList, "--package-list");
        if (!packaged) return EXIT_USAGE;
    }
    std::string root = fs::absolute(options.data).lexically_normal().string();
    if (!root.ends_with('/')) root += '/';
    for (const ResUpdate::ResourceFile& file : list->files) {
        std::string why;
        if (!ResUpdate::ServerFileName::IsSafe(root, file.fileName, &why)) {
            std::fprintf(stderr, "marlin verify: the list names %s; a client would refuse the whole list\n", why.c_str());
            return EXIT_USAGE;
        }
    }
    ResUpdate::DataDirectoryScan::Options scanOptions;
    scanOptions.readCache = scanOptions.writeCache = !options.full;
    ResUpdate::FileDigestPool pool(options.threads);
    auto listing = ResUpdate::DataDirectoryScan::Run(pool, root, scanOptions);
    const auto result = ResUpdate::DataDirectoryPlan::Check(std::move(listing.files), list->files,
                                                            packaged ? &packaged->files : nullptr,
                                                            ResUpdate::UpdateConfigs::FILES());
    PrintGroup("keep", result.kept, options.output.Level() == Verbosity::Quiet);
    PrintGroup("packaged", result.fromPackage, options.output.Level() == Verbosity::Quiet);
    PrintGroup("replace", result.replaced, options.output.Level() == Verbosity::Quiet);
    PrintGroup("download", result.downloaded, options.output.Level() == Verbosity::Quiet);
    PrintGroup("delete", result.deleted, options.output.Level() == Verbosity::Quiet);
    std::printf("kept: %zu, from package: %zu, replaced: %zu, downloaded: %zu (%lld bytes), deleted: %zu\n",
                result.kept.size(), result.fromPackage.size(), result.replaced.size(), result.downloaded.size(),
                static_cast<long long>(result.downloadBytes), result.deleted.size());
    return result.Differs() ? EXIT_JOB_FAILED : EXIT_SUCCESS_STATUS;
}

}  // namespace

CLI::App* AddVerifyCommand(CLI::App& cli) {
    auto options = std::make_shared<VerifyOptions>();
    auto* verify = cli.add_subcommand("verify", "Check a data directory against a file list, offline");
    verify->add_option("--data", options->data, "Data directory to check")->required();
    verify->add_option("--list", options->list, "File list (files.bundle) the directory should match")->required();
    verify->add_option("--package-list", options->packageList,
                       "The packaged file list, when the package directory holds current copies");
    verify->add_flag("--full", options->full,
                     "Read every file, ignoring the directory's digest record (and leaving it as it is)");
    verify->add_option("--threads", options->threads, "Threads taking file digests (default: the hardware's, at most 8)")
        ->check(CLI::NonNegativeNumber);
    AddOutputOptions(*verify, options->output);  // -q: the summary only
    verify->callback([options] {
        const int status = Verify(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return verify;
}

}  // namespace marlin_cli
