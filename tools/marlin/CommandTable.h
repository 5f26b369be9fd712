#pragma once
// The one table of marlin's subcommands: each entry names the command, says what it does and
// registers it (options, help, callback) on the command line. A new subcommand is one more
// entry in CommandTable.cpp.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace marlin_cli {

struct CommandEntry {
    const char* name;
    CLI::App* (*add)(CLI::App& cli);
    // Everything after the first positional argument (the file) belongs to the command's own
    // arguments, also what starts with "-".
    bool restBelongsToFile = false;
};

const std::vector<CommandEntry>& CommandTable();
// The arguments after the file of a command with restBelongsToFile, taken off the command
// line before parsing; the command's callback reads them.
std::vector<std::string>& ArgumentsAfterFile();
const CommandEntry* FindCommand(const std::string& name);
// The nearest subcommand name by edit distance, or empty when none is close.
std::string NearestCommand(const std::string& name);

}  // namespace marlin_cli
