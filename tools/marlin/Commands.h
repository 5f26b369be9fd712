#pragma once
// Each subcommand of the marlin command registers itself on the CLI here; one file per command.

namespace CLI {
class App;
}

namespace marlin_cli {

void AddRunCommand(CLI::App& cli);
void AddPublishCommand(CLI::App& cli);
void AddScriptCommand(CLI::App& cli);
void AddServeCommand(CLI::App& cli);

}  // namespace marlin_cli
