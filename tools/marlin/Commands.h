#pragma once
// Each subcommand of the marlin command registers itself on the command line with one of these
// (one file per command) and returns its CLI11 subcommand; CommandTable lists them.

namespace CLI {
class App;
}

namespace marlin_cli {

CLI::App* AddApiCommand(CLI::App& cli);
CLI::App* AddKeygenCommand(CLI::App& cli);
CLI::App* AddNewCommand(CLI::App& cli);
CLI::App* AddPublishCommand(CLI::App& cli);
CLI::App* AddRunCommand(CLI::App& cli);
CLI::App* AddScriptCommand(CLI::App& cli);
CLI::App* AddVerifyCommand(CLI::App& cli);
CLI::App* AddGameServerCommand(CLI::App& cli);
CLI::App* AddLoadCommand(CLI::App& cli);
CLI::App* AddServeCommand(CLI::App& cli);

}  // namespace marlin_cli
