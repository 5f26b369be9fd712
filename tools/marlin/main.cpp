// The marlin command: runs the client headless and hosts the content tools.
#include <CLI/CLI.hpp>

#include "tools/marlin/Commands.h"

int main(int argc, char** argv) {
    CLI::App cli{"marlin: the Marlin client framework, headless"};
    cli.set_version_flag("--version", std::string("marlin ") + MARLIN_VERSION);
    cli.require_subcommand(1);
    marlin_cli::AddRunCommand(cli);
    marlin_cli::AddPublishCommand(cli);
    marlin_cli::AddScriptCommand(cli);
    marlin_cli::AddServeCommand(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return 0;
}
