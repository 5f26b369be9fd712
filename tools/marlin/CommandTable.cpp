#include "tools/marlin/CommandTable.h"

#include <algorithm>

#include "tools/marlin/Commands.h"

namespace marlin_cli {

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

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

const CommandEntry* FindCommand(const std::string& name) {
    for (const CommandEntry& entry : CommandTable())
        if (name == entry.name) return &entry;
    return nullptr;
}

std::string NearestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        size_t distance = EditDistance(name, candidate);
        // A prefix ("pub") is as good as a near miss.
        if (candidate.starts_with(name) && !name.empty()) distance = std::min<size_t>(distance, 1);
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    const size_t limit = std::max<size_t>(2, name.size() / 2);
    return !best.empty() && bestDistance <= limit ? best : std::string();
}

std::string NearestCommand(const std::string& name) {
    std::vector<std::string> names;
    for (const CommandEntry& entry : CommandTable()) names.emplace_back(entry.name);
    return NearestName(name, names);
}

}  // namespace marlin_cli
