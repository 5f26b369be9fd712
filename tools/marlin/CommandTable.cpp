/*
 * Keeps the subcommands in a function-local static, built on first use, and answers exact and
 * approximate name lookups by walking it. The arguments that follow a script's file sit in a
 * second static beside it, one list shared by the whole program.
 */
#include "tools/marlin/CommandTable.h"

#include "platform/engine/NameSuggestion.h"
#include "tools/marlin/Commands.h"

namespace marlin_cli {

const std::vector<CommandEntry>& CommandTable() {
    static const std::vector<CommandEntry> table = {
        {"api", &AddApiCommand},
        {"game-server", &AddGameServerCommand},
        {"keygen", &AddKeygenCommand},
        {"load", &AddLoadCommand},
        {"new", &AddNewCommand},
        {"publish", &AddPublishCommand},
        {"run", &AddRunCommand},
        {"script", &AddScriptCommand, true},
        {"verify", &AddVerifyCommand},
        {"serve", &AddServeCommand},
    };
    return table;
}

std::vector<std::string>& ArgumentsAfterFile() {
    static std::vector<std::string> arguments;
    return arguments;
}

// Compares whole names with case, so "Run" does not find "run". The pointer leads into the static
// table and stays valid.
const CommandEntry* FindCommand(const std::string& name) {
    for (const CommandEntry& entry : CommandTable())
        if (name == entry.name) return &entry;
    return nullptr;
}

std::string NearestCommand(const std::string& name) {
    std::vector<std::string> names;
    for (const CommandEntry& entry : CommandTable()) names.emplace_back(entry.name);
    return engine::NameSuggestion::Nearest(name, names);
}

}  // namespace marlin_cli
