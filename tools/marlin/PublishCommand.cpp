// `marlin publish`: writes a package from a content folder: the bundles and the resource path
// table in the platform folder, the settings, the scripts (loose or as a bundle) and InitLuas.
#include <CLI/CLI.hpp>

#include <memory>

#include "client/App.h"
#include "platform/lua/State.h"
#include "scripting/BindingRegistry.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/OutputOptions.h"
#include "tools/publish/Publisher.h"

namespace marlin_cli {

namespace {

// CLI11 writes the parsed values straight into these members, so the struct must stay at one
// address from registration until the callback has run.
struct PublishCommandOptions {
    std::string content = ".";
    std::string out;
    std::string manifest;
    bool strict = false;
    marlin_publish::ServerOutputOptions server;
    OutputOptions output;
};

// Prefabs are checked against the component types the client knows, registered as the client
// registers them: the root's seams, then the bindings, with which the framework's own
// (LuaBehaviour, EventTriggerListener, the UI components) register.
void RegisterComponentTypes() {
    App::InstallSeams();
    // The Lua state is needed only as the target of BindAll and is destroyed on return; the
    // component types registered along the way are what the publish step uses.
    lua::State state;
    if (state.Open()) GameLogic::BindingRegistry::BindAll(state);
}

}  // namespace

CLI::App* AddPublishCommand(CLI::App& cli) {
    // Shared ownership keeps the options alive after this function returns: the callback's capture
    // holds them for as long as the subcommand exists.
    auto options = std::make_shared<PublishCommandOptions>();
    auto* publish = cli.add_subcommand("publish", "Write a package the client runs from a content folder");
    publish->add_option("--content", options->content, "Content folder holding publish.json and the sources")
        ->capture_default_str()
        ->check(CLI::ExistingDirectory);
    // Only the option's presence is enforced here, with no check that the folder exists, unlike
    // --content.
    publish->add_option("--out", options->out, "The package folder to write (bundles go to its Android/ folder)")
        ->required();
    publish->add_option("--manifest", options->manifest, "Manifest file (default: <content>/publish.json)")
        ->check(CLI::ExistingFile);
    publish->add_flag("--strict", options->strict,
                      "Refuse content files that no manifest entry names (otherwise they are warned about)");
    publish->add_option("--server", options->server.serverDir,
                        "Resource-server root: also lay out <package-version>/Android/ there for the client");
    publish->add_option("--package-version", options->server.packageVersion, "Package version (a folder name)")
        ->capture_default_str();
    publish->add_option("--res-version", options->server.resVersion,
                        "Resource version (default: the previous one, moved on when the file list changed)");
    publish->add_option("--res-url", options->server.resUrl,
                        "Resource-server root URL written into the packaged version record (ends with /)");
    // Refers into the shared options, so the fields bound through it remain valid once this local
    // name is gone.
    auto& signing = options->server.signing;
    publish->add_option("--sign-key", signing.signKey,
                        "Ed25519 private key (marlin keygen): also write the signed update record beside version.txt")
        ->check(CLI::ExistingFile);
    // Zero is refused, and the upper bound keeps the number within a signed 64-bit integer. Both
    // bounds are spelled as uint64_t so that Range deduces a single type.
    publish->add_option("--sequence", signing.sequence,
                        "The signed record's sequence number (default: one more than the server folder's last)")
        ->check(CLI::Range(uint64_t{1}, uint64_t{INT64_MAX}));
    publish->add_option("--valid-days", signing.validDays, "Days until the signed record expires")
        ->capture_default_str()
        ->check(CLI::Range(1, marlin_publish::UpdateRecordWriter::MAX_VALID_DAYS));
    publish->add_option("--expires-at", signing.expiresAt,
                        "Exact expiry of the signed record, in seconds since 1970 (instead of --valid-days)")
        ->check(CLI::NonNegativeNumber);
    publish->add_flag("--trust-sign-key", signing.trustSignKey,
                      "Put the signing key's public half into the package's deploy.json (\"updatePublicKey\")");
    AddOutputOptions(*publish, options->output);
    // Runs once the command line has been parsed, so the values read here have passed the checks
    // above.
    publish->callback([options] {
        // Must come before RunPublish, whose prefab check needs the component types to be known.
        RegisterComponentTypes();
        marlin_publish::PublishOptions publishOptions;
        publishOptions.contentDir = options->content;
        publishOptions.outDir = options->out;
        publishOptions.manifest = options->manifest;
        publishOptions.strict = options->strict;
        // Carries the signing options along, as they are a member of the server options.
        publishOptions.server = options->server;
        // Level lets quiet win over verbose, so at most one of these two flags is true.
        publishOptions.quiet = options->output.Level() == Verbosity::Quiet;
        publishOptions.verbose = options->output.Level() == Verbosity::Verbose;
        const int status = marlin_publish::RunPublish(publishOptions);
        // A CLI11 callback returns nothing, so a failing status leaves as an exception that
        // carries it as the exit code through the parse call. Status 0 returns normally.
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return publish;
}

}  // namespace marlin_cli
