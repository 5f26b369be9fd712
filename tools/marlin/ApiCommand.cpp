// `marlin api [CLASS] [--json|--markdown]`: every class scripts can reach and every component
// type prefabs can hold, with their members, from the classes' own descriptions (the same ones
// the Lua binding and the prefab reader are made from).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/App.h"
#include "platform/engine/ClassCatalog.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NameSuggestion.h"
#include "scripting/LuaManager.h"
#include "tools/marlin/ApiReference.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OutputOptions.h"

namespace marlin_cli {

namespace {

struct ApiOptions {
    std::string className;
    bool json = false;
    bool markdown = false;
    OutputOptions output;
};

// Fills the catalog the way a running client does: the root's component types and every
// binding registrar, through one Lua state that is closed again.
bool DescribeEverything() {
    engine::Engine::Reset();
    App::InstallSeams();
    auto lua = GameLogic::LuaManager::Instance();
    lua->InitLua();
    const bool opened = lua->luaState != nullptr;
    lua->Close();
    engine::Engine::Reset();
    return opened;
}

int PrintApi(const ApiOptions& options) {
    if (!DescribeEverything()) {
        std::fprintf(stderr, "marlin api: the Lua state could not be created\n");
        return EXIT_JOB_FAILED;
    }
    std::vector<const engine::ClassDescription*> classes = ApiReference::Classes();
    if (!options.className.empty()) {
        const auto* found = engine::ClassCatalog::Find(options.className);
        if (!found) {
            std::vector<std::string> names;
            for (const auto* cls : classes) {
                names.push_back(cls->fullName);
                names.push_back(cls->name);
            }
            const std::string nearest = engine::NameSuggestion::Nearest(options.className, names);
            std::fprintf(stderr, "marlin api: no class '%s'%s\n", options.className.c_str(),
                         nearest.empty() ? " (marlin api lists them)" : (". Did you mean '" + nearest + "'?").c_str());
            return EXIT_USAGE;
        }
        classes = {found};
    }
    std::string out;
    if (options.json) out = ApiReference::Json(classes).dump(2) + "\n";
    else if (options.markdown) out = ApiReference::Markdown(classes);
    else if (options.className.empty()) out = ApiReference::Index(classes);
    else out = ApiReference::Text(*classes.front());
    std::fwrite(out.data(), 1, out.size(), stdout);
    return EXIT_SUCCESS_STATUS;
}

}  // namespace

CLI::App* AddApiCommand(CLI::App& cli) {
    auto options = std::make_shared<ApiOptions>();
    auto* command = cli.add_subcommand("api", "List the classes scripts reach and the components prefabs hold");
    command->add_option("CLASS", options->className, "One class (full or short name): its members in detail");
    auto* json = command->add_flag("--json", options->json, "Print JSON: classes, members, kinds, types, defaults");
    command->add_flag("--markdown", options->markdown, "Print the reference as Markdown (docs/api.md)")->excludes(json);
    AddOutputOptions(*command, options->output);
    command->footer("Without CLASS: one line per class. docs/api.md is `marlin api --markdown`.");
    command->callback([options] {
        const int status = PrintApi(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return command;
}

}  // namespace marlin_cli
