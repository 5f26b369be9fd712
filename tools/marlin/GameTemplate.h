#pragma once
// The files `marlin new` writes: a minimal game that publishes and runs as it is and that a
// team grows into its own. Paths are relative to the new game's folder.

#include <string>
#include <vector>

namespace marlin_cli {

struct TemplateFile {
    const char* path;
    const char* text;
};

// Every file but settings/deploy.json, which carries keys made for each new game.
const std::vector<TemplateFile>& GameTemplateFiles();

}  // namespace marlin_cli
