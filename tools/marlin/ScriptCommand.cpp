// `marlin script FILE.lua [ARGS...]`: runs one Lua file in a framework state with every
// binding, scripts required from folders (the file's own folder first, then each --path),
// and the frame loop stepped on the virtual clock while script routines are pending. print
// goes to standard output; a script error prints its message and traceback on standard error
// and makes the exit status 1. Warnings, errors and exceptions of the engine log are printed on
// standard error; with --fail-on-error a logged error also makes the exit status 1.
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "client/App.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/lua/ScriptRoutines.h"
#include "scripting/LuaManager.h"
#include "tools/marlin/CommandTable.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OutputOptions.h"

namespace marlin_cli {

namespace {

struct ScriptOptions {
    std::string file;
    std::vector<std::string> args;
    std::vector<std::string> paths;
    std::string data;
    std::string device;
    int64_t maxFrames = 1000000;
    double frameSeconds = 1.0 / 60;
    OutputOptions output;
    bool failOnError = false;
};

const char* TerminalTag(engine::LogType type) {
    switch (type) {
        case engine::LogType::Warning: return "warning";
        case engine::LogType::Error: return "error";
        case engine::LogType::Assert: return "assert";
        case engine::LogType::Exception: return "exception";
        case engine::LogType::Log: return nullptr;
    }
    return nullptr;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The data directory: the one asked for, else a fresh one under the system's temporary folder
// removed again at the end.
class DataDirectory {
public:
    explicit DataDirectory(const std::string& asked) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!asked.empty()) {
            path_ = fs::absolute(asked).lexically_normal();
        } else {
            path_ = fs::temp_directory_path(ec) / ("marlin-script-" + std::to_string(::getpid()));
            owned_ = true;
        }
        fs::create_directories(path_, ec);
    }
    ~DataDirectory() {
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
    bool owned_ = false;
};

void SetArgs(lua::State& state, const ScriptOptions& options) {
    lua_State* L = state.L();
    lua_createtable(L, static_cast<int>(options.args.size()), 1);
    lua_pushstring(L, options.file.c_str());
    lua_rawseti(L, -2, 0);
    int i = 1;
    for (const auto& a : options.args) {
        lua_pushlstring(L, a.data(), a.size());
        lua_rawseti(L, -2, i++);
    }
    lua_setglobal(L, "arg");
}

int RunScript(const ScriptOptions& options) {
    namespace fs = std::filesystem;
    auto code = ReadWhole(options.file);
    if (!code) {
        std::fprintf(stderr, "marlin script: cannot read '%s'\n", options.file.c_str());
        return EXIT_USAGE;
    }
    DataDirectory data(options.data);
    std::string folder = fs::absolute(options.file).parent_path().lexically_normal().string();

    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    // As the Android player, like `marlin run`: every data-directory path (Util.DataPath and what
    // scripts write through it) then lies inside the data directory, never the working directory.
    engine::Application::set_platform(engine::Platform::Android);
    engine::Application::set_dataPath(folder);
    engine::Application::set_streamingAssetsPath(folder);
    engine::Application::set_persistentDataPath(data.str());
    GameLogic::AppConst::ResetToStartValues();
    GameLogic::AppConst::luaBundleMode = false;
    App::InstallSeams();
    // The simulated Android side answers the scripts' Java calls, as in `marlin run`.
    android::DeviceProfile profile = android::DeviceProfile::Default();
    if (!options.device.empty()) {
        std::string error;
        auto loaded = android::DeviceProfile::Load(options.device, &error);
        if (!loaded) {
            std::fprintf(stderr, "marlin script: --device %s\n", error.c_str());
            return 2;
        }
        profile = std::move(*loaded);
    }
    auto androidSide = std::make_shared<android::SimulatedAndroid>(std::move(profile));
    android::JavaBridge::Install(androidSide);
    engine::Engine::AddFrameHook(engine::FrameStage::BeginFrame, [] { android::JavaBridge::DeliverPending(); });

    // Warnings, errors and exceptions of the engine log reach the terminal (a script error's
    // line carries its traceback; -q leaves out warnings, -v adds information lines); print is
    // the script's own output.
    const Verbosity verbosity = options.output.Level();
    const bool colour = options.output.UseColour(STDERR_FILENO);
    std::atomic<int> errorsLogged{0};
    int sink = engine::Debug::AddSink([&errorsLogged, verbosity, colour](engine::LogType type,
                                                                         const std::string& message) {
        if (type == engine::LogType::Log) {
            if (verbosity == Verbosity::Verbose) std::fprintf(stderr, "log: %s\n", message.c_str());
            return;
        }
        const char* tag = TerminalTag(type);
        if (!tag) return;
        if (type != engine::LogType::Warning) errorsLogged.fetch_add(1);
        else if (verbosity == Verbosity::Quiet) return;
        const char* tint = type == engine::LogType::Warning ? "\033[33m" : "\033[31m";
        if (colour) std::fprintf(stderr, "%s%s: %s\033[0m\n", tint, tag, message.c_str());
        else std::fprintf(stderr, "%s: %s\n", tag, message.c_str());
    });
    bool failed = false;
    auto lua = GameLogic::LuaManager::Instance();
    lua->SetPrintCallback([](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    // Already printed through the log sink.
    lua->SetErrorCallback([&failed](const std::string&, const std::string&) { failed = true; });
    lua->InitLua();
    if (!lua->luaState) {
        std::fprintf(stderr, "marlin script: the Lua state could not be created\n");
        engine::Debug::RemoveSink(sink);
        return 1;
    }
    lua->AddSearchPath(folder);
    for (const auto& p : options.paths) lua->AddSearchPath(fs::absolute(p).lexically_normal().string());
    lua->StartLooper();
    SetArgs(*lua->luaState, options);
    if (!lua->luaState->DoString(*code, "@" + options.file)) failed = true;

    for (int64_t frame = 0; !failed && frame < options.maxFrames && !engine::Application::isQuitRequested(); ++frame) {
        if (!lua->luaState || lua::ScriptRoutines::RunningCount(*lua->luaState) == 0) break;
        engine::Engine::Step(options.frameSeconds);
    }
    if (!failed && lua->luaState && lua::ScriptRoutines::RunningCount(*lua->luaState) > 0 &&
        !engine::Application::isQuitRequested()) {
        std::fprintf(stderr, "marlin script: routines still running after %lld frames\n",
                     static_cast<long long>(options.maxFrames));
        failed = true;
    }
    lua->Close();
    engine::Engine::Reset();
    android::JavaBridge::Install(nullptr);
    androidSide.reset();
    engine::Debug::RemoveSink(sink);
    if (options.failOnError && errorsLogged.load() > 0) failed = true;
    return failed ? 1 : 0;
}

}  // namespace

CLI::App* AddScriptCommand(CLI::App& cli) {
    auto options = std::make_shared<ScriptOptions>();
    auto* script = cli.add_subcommand(
        "script",
        "Run a Lua file headless with every framework binding: marlin script [OPTIONS] FILE.lua [ARGS...]; "
        "everything after the file is the script's own (its global 'arg')");
    script->add_option("file", options->file, "The Lua file to run")->required()->check(CLI::ExistingFile);
    // What follows the file is the script's (its global 'arg'), also what starts with "-";
    // the command line takes it off before parsing (ArgumentsAfterFile).
    script->add_option("--path", options->paths, "Another folder scripts are required from (repeatable)")
        ->check(CLI::ExistingDirectory);
    script->add_option("--data", options->data, "Data directory (default: a temporary one)");
    script->add_option("--device", options->device, "Device profile (JSON) of the simulated Android side");
    script->add_option("--max-frames", options->maxFrames, "Frames to run while routines are pending")
        ->capture_default_str()
        ->check(AboveZero());
    script->add_flag("--fail-on-error", options->failOnError, "Exit with status 1 if an error was logged");
    AddOutputOptions(*script, options->output);
    script->callback([options] {
        options->args = ArgumentsAfterFile();
        int status = RunScript(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return script;
}

}  // namespace marlin_cli
