// `marlin run`: builds the start scene on a package and a data directory and runs the frame loop
// on the real clock until the application quits or a frame or time limit is reached.
#include <CLI/CLI.hpp>

#include <atomic>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/InputScript.h"
#include "tools/marlin/LogPrinter.h"
#include "tools/marlin/StartScene.h"
#include "tools/marlin/UpdateScreenPrinter.h"

namespace marlin_cli {

namespace {

struct RunOptions {
    std::string package;
    std::string data;
    int64_t frames = 0;
    double seconds = 0;
    int fps = 60;
    std::string platform = "android";
    std::string logFile;
    bool quiet = false;
    bool failOnError = false;
    int reachability = 2;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::vector<std::string> taps;
    std::vector<std::string> keys;
    std::optional<int> answer;
    bool plain = false;
};

std::optional<engine::Platform> ParsePlatform(const std::string& name) {
    static const std::map<std::string, engine::Platform> names = {
        {"android", engine::Platform::Android},
        {"ios", engine::Platform::IOS},
        {"editor", engine::Platform::LinuxEditor},
        {"desktop", engine::Platform::LinuxDesktop},
    };
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

void ConfigureApplication(const RunOptions& options, engine::Platform platform) {
    namespace fs = std::filesystem;
    std::string package = fs::absolute(options.package).lexically_normal().string();
    std::string data = fs::absolute(options.data).lexically_normal().string();
    engine::Application::set_platform(platform);
    engine::Application::set_dataPath(package);
    engine::Application::set_streamingAssetsPath(package);
    engine::Application::set_persistentDataPath(data);
    engine::Application::set_targetFrameRate(options.fps);
    engine::Application::set_internetReachability(static_cast<engine::NetworkReachability>(options.reachability));
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        std::printf("open-url: %s\n", url.c_str());
        std::fflush(stdout);
    });
    if (!engine::Screen::SetResolution(options.screenWidth, options.screenHeight))
        engine::Debug::LogWarning("marlin run: screen size ignored (width and height must be positive)");
}

int Run(const RunOptions& options) {
    namespace fs = std::filesystem;
    auto platform = ParsePlatform(options.platform);
    if (!platform) {
        std::fprintf(stderr, "marlin run: unknown platform '%s' (android, ios, editor, desktop)\n",
                     options.platform.c_str());
        return 2;
    }
    if (!fs::is_directory(options.package)) {
        std::fprintf(stderr, "marlin run: package directory '%s' does not exist\n", options.package.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(options.data, ec);
    if (ec) {
        std::fprintf(stderr, "marlin run: cannot create data directory '%s': %s\n", options.data.c_str(),
                     ec.message().c_str());
        return 2;
    }

    InputScript input;
    for (const auto& [texts, isTap] : {std::pair{&options.taps, true}, std::pair{&options.keys, false}}) {
        for (const auto& text : *texts) {
            std::string error;
            auto event = isTap ? InputScript::ParseTap(text, &error) : InputScript::ParseKey(text, &error);
            if (!event) {
                std::fprintf(stderr, "marlin run: %s %s\n", isTap ? "--tap" : "--key", error.c_str());
                return 2;
            }
            input.Add(*event);
        }
    }

    LogPrinter printer;
    if (!printer.Start(options.logFile, options.quiet)) {
        std::fprintf(stderr, "marlin run: cannot open log file '%s'\n", options.logFile.c_str());
        return 2;
    }
    std::atomic<int> errors{0};
    int counter = engine::Debug::AddSink([&errors](engine::LogType type, const std::string&) {
        if (type == engine::LogType::Error || type == engine::LogType::Exception) errors.fetch_add(1);
    });

    engine::Engine::Reset();
    ConfigureApplication(options, *platform);
    UpdateScreenPrinter screen({.terminal = !options.plain && isatty(STDOUT_FILENO) == 1, .answer = options.answer});
    BuildStartScene();
    input.Install();
    screen.Install();
    int64_t frames = engine::Engine::Run(options.frames, options.seconds);
    screen.Finish();
    engine::Debug::Log("marlin run: stopped after " + std::to_string(frames) + " frames");
    engine::Engine::Reset();
    engine::Debug::RemoveSink(counter);
    printer.Stop();
    return options.failOnError && errors.load() > 0 ? 1 : 0;
}

}  // namespace

void AddRunCommand(CLI::App& cli) {
    auto options = std::make_shared<RunOptions>();
    auto* run = cli.add_subcommand("run", "Run the client headless on a package and a data directory");
    run->add_option("--package", options->package, "Package directory (the packaged, read-only content)")
        ->required();
    run->add_option("--data", options->data, "Data directory (writable; created if missing)")->required();
    auto* frames = run->add_option("--frames", options->frames, "Stop after this many frames");
    run->add_option("--seconds", options->seconds, "Stop after this many seconds")->excludes(frames);
    run->add_option("--fps", options->fps, "Target frame rate")->capture_default_str()->check(CLI::Range(1, 1000));
    run->add_option("--platform", options->platform, "android, ios, editor or desktop")->capture_default_str();
    run->add_option("--log-file", options->logFile, "Also append the log to this file");
    run->add_option("--reachability", options->reachability, "Internet reachability: 0 none, 1 carrier, 2 LAN")
        ->capture_default_str()
        ->check(CLI::Range(0, 2));
    run->add_option("--screen-width", options->screenWidth, "Screen width in pixels")->capture_default_str();
    run->add_option("--screen-height", options->screenHeight, "Screen height in pixels")->capture_default_str();
    run->add_option("--tap", options->taps, "Tap at X,Y (pixels from the bottom left) on a frame: X,Y@FRAME; repeatable");
    run->add_option("--key", options->keys, "Press a key on a frame: NAME@FRAME (space, return, escape, a...); repeatable");
    run->add_option("--answer", options->answer, "Press button N (1 = first) of every update-screen message box")
        ->check(CLI::Range(1, 9));
    run->add_flag("--plain", options->plain, "Update screen as plain lines even on a terminal");
    run->add_flag("--quiet", options->quiet, "Print only warnings and errors");
    run->add_flag("--fail-on-error", options->failOnError, "Exit with status 1 if an error was logged");
    run->callback([options] {
        int status = Run(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
}

}  // namespace marlin_cli
