// The marlin command: runs the client headless and hosts the content tools.
#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"marlin: the Marlin client framework, headless"};
    cli.set_version_flag("--version", std::string("marlin ") + MARLIN_VERSION);
    cli.require_subcommand(1);
    CLI11_PARSE(cli, argc, argv);
    return 0;
}
