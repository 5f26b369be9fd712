// `marlin run`: builds the start scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "tools/marlin/Commands.h"

namespace marlin_cli {

void AddRunCommand(CLI::App& cli) {
    auto* run = cli.add_subcommand("run", "Run the client headless on a package and a data directory");
    run->callback([] { std::puts("marlin run: the frame loop is being built"); });
}

}  // namespace marlin_cli
