// `marlin publish`: writes the bundles and the resource path table of a content folder.
#include <CLI/CLI.hpp>

#include <memory>

#include "tools/marlin/Commands.h"
#include "tools/publish/Publisher.h"

namespace marlin_cli {

void AddPublishCommand(CLI::App& cli) {
    auto options = std::make_shared<marlin_publish::PublishOptions>();
    auto* publish = cli.add_subcommand("publish", "Write the bundles, file list and version records of a content folder");
    publish->add_option("--content", options->contentDir, "Content folder holding publish.json and the sources")
        ->required();
    publish->add_option("--out", options->outDir, "Output folder for the bundle files")->required();
    publish->add_option("--manifest", options->manifest, "Manifest file (default: <content>/publish.json)");
    publish->add_option("--server", options->server.serverDir,
                        "Resource-server root: also lay out <package-version>/<platform>/ there for the client");
    publish->add_option("--package-version", options->server.packageVersion, "Package version (a folder name)")
        ->capture_default_str();
    publish->add_option("--res-version", options->server.resVersion,
                        "Resource version (default: the previous one, moved on when the file list changed)");
    publish->add_option("--res-url", options->server.resUrl,
                        "Resource-server root URL written into the packaged version record (ends with /)");
    publish->callback([options] {
        const int status = marlin_publish::RunPublish(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
}

}  // namespace marlin_cli
