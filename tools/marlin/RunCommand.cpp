// `marlin run`: checks a package, builds the start scene on it and a data directory, and runs
// the frame loop until the application quits, a limit is reached, the first error (when asked),
// a signal or the time-out; then prints a summary.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "app/AppConst.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/crash/CrashReporter.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "scripting/LuaManager.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/DumpSchedule.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/InputScript.h"
#include "tools/marlin/LogPrinter.h"
#include "tools/marlin/OutputOptions.h"
#include "tools/marlin/PackageCheck.h"
#include "tools/marlin/RunSession.h"
#include "tools/marlin/SnapshotSchedule.h"
#include "tools/marlin/StartScene.h"
#include "tools/marlin/UpdateScreenPrinter.h"

namespace marlin_cli {

namespace {

// The values the command line fills in. AddRunCommand binds each option to a field by address, and
// Run reads them only once parsing is complete. An initial value here is what a run gets when its
// option is absent.
struct RunOptions {
    std::string package;
    std::string data;
    RunLimits limits;
    std::string platform = "android";
    std::string logFile;
    std::string device;
    std::string summaryJson;
    OutputOptions output;
    int reachability = 2;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::vector<std::string> taps;
    std::vector<std::string> clicks;
    std::vector<std::string> keys;
    // Stays empty unless --answer is given, so no choice differs from every button number. The
    // parser admits 1 to 9.
    std::optional<int> answer;
    bool plain = false;
    std::vector<std::string> snapshots;
    std::vector<std::string> dumps;
    std::string audio = "null";
};

// The match is exact and case-sensitive: "ios" gives Platform::IOS, while "iOS" gives nullopt,
// which Run turns into a usage error.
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

// Prints the reason and hands back the usage status, so a caller can refuse in one return
// statement. Run uses it only before the session exists, when there is no scene or Java side to
// tear down.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "marlin run: %s\n", message.c_str());
    return EXIT_USAGE;
}

void ConfigureApplication(const RunOptions& options, engine::Platform platform) {
    namespace fs = std::filesystem;
    // Both paths become absolute, so a later change of working directory cannot move them. The
    // normalising is purely textual: "pkg/../other" becomes "<cwd>/other" without looking at
    // symbolic links.
    std::string package = fs::absolute(options.package).lexically_normal().string();
    std::string data = fs::absolute(options.data).lexically_normal().string();
    engine::Application::set_platform(platform);
    engine::Application::set_dataPath(package);
    // Package content serves as both the data path and the streaming assets path; only the
    // persistent path points at the writable directory.
    engine::Application::set_streamingAssetsPath(package);
    engine::Application::set_persistentDataPath(data);
    // The cast relies on the 0 to 2 range check that AddRunCommand puts on --reachability.
    engine::Application::set_internetReachability(static_cast<engine::NetworkReachability>(options.reachability));
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        std::printf("open-url: %s\n", url.c_str());
        // Flushed at once, so a program reading standard output through a pipe sees the URL while
        // the run is still going.
        std::fflush(stdout);
    });
    engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
}

// The option wins over the settings: the settings copy AppConst.GameFrameRate into the
// engine's target every frame, so that is where the chosen rate goes.
void ApplyFrameRate(int fps) {
    // Without --fps the value is 0, and the game's own rate stays in force.
    if (fps <= 0) return;
    GameLogic::AppConst::GameFrameRate = fps;
    // The engine's target is set directly as well, so the rate already holds before the first
    // frame copies the setting, as in the verbose line Run prints.
    engine::Application::set_targetFrameRate(fps);
}

// Parses --tap, --click and --key; an event after the last frame could never happen and is
// refused.
std::optional<std::string> ParseInput(const RunOptions& options, InputScript& input) {
    using Parser = std::optional<InputEvent> (*)(const std::string&, std::string*);
    // One row per option: its texts, the name used in messages and its parser. A new kind of input
    // needs only another row, provided its parser has the same signature.
    const std::tuple<const std::vector<std::string>*, std::string, Parser> kinds[] = {
        {&options.taps, "--tap", &InputScript::ParseTap},
        {&options.clicks, "--click", &InputScript::ParseClick},
        {&options.keys, "--key", &InputScript::ParseKey},
    };
    // Events are added kind by kind, not in command-line order: with --key a@5 --tap 1,2@5 the tap
    // goes in before the key.
    for (const auto& [texts, option, parse] : kinds) {
        for (const auto& text : *texts) {
            std::string error;
            auto event = parse(text, &error);
            if (!event) return option + " " + error;
            // With --frames 300 an event on frame 300 is accepted and one on 301 refused. Without
            // a frame limit the check is skipped, even if --seconds may end the run earlier.
            if (options.limits.frames > 0 && event->frame > options.limits.frames)
                return option + " '" + text + "' comes after the last frame (" + std::to_string(options.limits.frames) +
                       ")";
            input.Add(*event);
        }
    }
    return std::nullopt;
}

// Parses --dump; a dump after the last frame could never be written and is refused.
std::optional<std::string> ParseDumps(const RunOptions& options, DumpSchedule& schedule) {
    for (const auto& text : options.dumps) {
        std::string error;
        // Add parses and stores in one step, so the limit check below reads the new request back
        // from the end of the list. A refused dump therefore stays in the schedule, which does no
        // harm because Run returns before installing it.
        if (!schedule.Add(text, &error)) return "--dump " + error;
        if (options.limits.frames > 0 && schedule.requests().back().frame > options.limits.frames)
            return "--dump '" + text + "' comes after the last frame (" + std::to_string(options.limits.frames) + ")";
    }
    return std::nullopt;
}

// Parses --snapshot; a picture after the last frame could never be taken and is refused.
std::optional<std::string> ParseSnapshots(const RunOptions& options, SnapshotSchedule& schedule) {
    for (const auto& text : options.snapshots) {
        std::string error;
        auto request = SnapshotSchedule::Parse(text, &error);
        if (!request) return "--snapshot " + error;
        if (options.limits.frames > 0 && request->frame > options.limits.frames)
            return "--snapshot '" + text + "' comes after the last frame (" + std::to_string(options.limits.frames) + ")";
        // Unlike a dump, a snapshot is stored only after it has passed the frame check.
        schedule.Add(*request);
    }
    return std::nullopt;
}

// A device that could not be opened, or one that cannot keep up with the virtual clock.
void WarnAboutSound(const RunOptions& options, const std::string& notice) {
    // At most one warning is given: when there is a notice about the device, the remark about
    // --fast is left out.
    if (!notice.empty()) {
        engine::Debug::LogWarning("marlin run: --audio device: " + notice);
    } else if (options.audio == "device" && options.limits.fast) {
        engine::Debug::LogWarning("marlin run: --audio device with --fast: the game runs ahead of the device, "
                                  "so the device hears only the latest half second at a time");
    }
}

// Completes the sound output (a WAV file goes into place) and says where the sound went.
void FinishSound() {
    // Read before the output is finished, so the message names the output as it was during the
    // run.
    const std::string output = engine::AudioSystem::output().Describe();
    std::string error;
    if (!engine::AudioSystem::FinishOutput(&error)) {
        // Logged while the session is still counting, so a sound file that could not be completed
        // adds to the summary's errors and, with --fail-on-error, makes the exit status a failure.
        engine::Debug::LogError("marlin run: " + error);
    } else if (output != "null") {
        engine::Debug::Log("marlin run: sound written to " + output);
    }
}

// Passed to RunSession, which asks it for the wait notices. A missing manager counts as not
// started, so it can be called at any point of start-up.
bool ScriptsStarted() {
    auto lua = GameLogic::LuaManager::Existing();
    return lua && lua->CanUseLua();
}

// The order sets the precedence: a signal wins over a time-out, and both win over logged errors.
// SIGINT (2) gives 130 and SIGTERM (15) gives 143.
int ExitStatusOf(const RunOptions& options, const RunSummary& summary) {
    if (summary.reason == StopReason::Signal) return 128 + summary.signalNumber;
    if (summary.reason == StopReason::TimedOut) return EXIT_TIMED_OUT;
    // Tests the count and not the stop reason, so an error logged during the tear-down of a run
    // that reached its frame limit still fails it. Without --fail-on-error, errors leave the
    // status at success.
    if (options.limits.failOnError && summary.errors > 0) return EXIT_JOB_FAILED;
    return EXIT_SUCCESS_STATUS;
}

void Report(const RunOptions& options, const RunSummary& summary) {
    // Errors spoil a run even when its status is 0: a quiet run with two errors and no
    // --fail-on-error still prints both summary lines. Warnings alone do not.
    const bool clean = summary.exitStatus == 0 && summary.errors == 0;
    if (options.limits.failOnError && summary.errors > 0)
        std::fprintf(stderr, "marlin run: stopped at the first error: %s\n", summary.firstError.c_str());
    if (!clean || options.output.Level() != Verbosity::Quiet) {
        std::fprintf(stderr, "%s\n", summary.Line().c_str());
        std::fprintf(stderr, "%s\n", summary.TrafficLine().c_str());
    }
    std::fflush(stderr);
}

// Works in three stages: check the input and open what the run needs, run the session and tear it
// down inside one block, then settle the exit status and report. Everything that can be refused is
// tried in the first stage.
int Run(const RunOptions& options) {
    namespace fs = std::filesystem;
    auto platform = ParsePlatform(options.platform);
    if (!platform) return Refuse("unknown platform '" + options.platform + "' (android, ios, editor, desktop)");
    InputScript input;
    if (auto error = ParseInput(options, input)) return Refuse(*error);
    SnapshotSchedule snapshots;
    if (auto error = ParseSnapshots(options, snapshots)) return Refuse(*error);
    DumpSchedule dumps;
    if (auto error = ParseDumps(options, dumps)) return Refuse(*error);
    if (auto problems = PackageCheck::Problems(options.package); !problems.empty()) {
        std::string message = "'" + options.package + "' is not a package the client can run:\n";
        for (const auto& problem : problems) message += "  " + problem + "\n";
        return Refuse(message + PackageCheck::ExpectedLayout());
    }
    std::error_code ec;
    // An existing directory is not an error here. The error_code form reports failure through ec
    // instead of throwing, so it becomes an ordinary refusal.
    fs::create_directories(options.data, ec);
    if (ec) return Refuse("cannot create data directory '" + options.data + "': " + ec.message());

    std::string audioError, audioNotice;
    // Opened this early so that a bad --audio value is refused before anything runs. The notice is
    // kept until the session counts log messages.
    auto audio = engine::AudioOutput::Open(options.audio, engine::AudioSystem::OUTPUT_RATE, &audioError, &audioNotice);
    if (!audio) return Refuse("--audio " + audioError);
    // The simulated Android side answers as the profile says; without one, as the default.
    android::DeviceProfile profile = android::DeviceProfile::Default();
    if (!options.device.empty()) {
        std::string error;
        auto loaded = android::DeviceProfile::Load(options.device, &error);
        if (!loaded) return Refuse("--device " + error);
        profile = std::move(*loaded);
    }

    // Lives outside the session's block, so it is still printing while the scene, the Java side
    // and the session go away.
    LogPrinter printer;
    if (!printer.Start(options.logFile, options.output.Level() == Verbosity::Quiet,
                       options.output.UseColour(STDERR_FILENO)))
        return Refuse("cannot open log file '" + options.logFile + "'");

    RunSummary summary;
    {
        // Created before the scene is built, so warnings and errors logged during start-up fall
        // into its counts.
        RunSession session(options.limits, &ScriptsStarted);
        UpdateScreenPrinter screen(
            {.terminal = !options.plain && isatty(STDOUT_FILENO) == 1,
             .answer = options.answer,
             .silent = options.output.Level() == Verbosity::Quiet});
        engine::Engine::Reset();
        ConfigureApplication(options, *platform);
        // Run keeps its own reference beside the bridge's, which lets the end of the block take
        // the bridge's away first and then drop this one.
        auto androidSide = std::make_shared<android::SimulatedAndroid>(std::move(profile));
        android::JavaBridge::Install(androidSide);
        crash::CrashReporter::SetReportListener([](const std::string& path) {
            std::fprintf(stderr, "crash report written to %s\n", path.c_str());
        });
        BuildStartScene();
        // Follows the building of the scene, so a rate set while building does not replace the
        // chosen one.
        ApplyFrameRate(options.limits.fps);
        WarnAboutSound(options, audioNotice);
        // Ownership passes to AudioSystem here; from now on the output is reached through it, as
        // FinishSound does.
        engine::AudioSystem::SetOutput(std::move(audio));
        // Input, screen, snapshots and dumps are all installed before the loop starts, so a
        // request for frame 1 is not missed.
        input.Install();
        screen.Install();
        snapshots.Install();
        dumps.Install();
        if (options.output.Level() == Verbosity::Verbose)
            std::fprintf(stderr, "marlin run: %s on the %s clock at %g frames per second\n", options.package.c_str(),
                         options.limits.fast ? "virtual" : "real", engine::Application::EffectiveFrameRate());
        // Fills in frames, times and stop reason. The log counts and the exit status are still
        // unset, and are added below in that order.
        summary = session.Run();
        screen.Finish();
        FinishSound();
        engine::Engine::Reset();  // the tear-down: OnDisable/OnDestroy of every object
        // The Java side's thread stops before the log it writes to goes.
        android::JavaBridge::Install(nullptr);
        androidSide.reset();
        crash::CrashReporter::SetReportListener(nullptr);
        // Comes after the tear-down so that errors from OnDisable and OnDestroy are counted, and
        // before the status is worked out, which depends on them.
        session.AddCounts(summary);
    }
    // Stopped before the report, so the summary lines come after the log.
    printer.Stop();
    summary.exitStatus = ExitStatusOf(options, summary);
    // A click whose object is gone is a script that no longer fits the content: a usage error.
    if (!input.Failure().empty()) {
        std::fprintf(stderr, "marlin run: %s\n", input.Failure().c_str());
        // Replaces whatever status was worked out before, even that of a signal or a time-out.
        summary.exitStatus = EXIT_USAGE;
    }
    // Runs once the status reflects the input failure, since a non-zero status makes even a quiet
    // run print its summary.
    Report(options, summary);
    if (!options.summaryJson.empty()) {
        std::string what;
        if (auto error = engine::AtomicFileWriter::WriteFile(options.summaryJson, summary.Json(), &what)) {
            std::fprintf(stderr, "marlin run: cannot write the summary %s: %s (%s)\n", options.summaryJson.c_str(),
                         error.message().c_str(), what.c_str());
            // Only a successful run is turned into a failure; a more telling status, such as 130,
            // is kept.
            if (summary.exitStatus == 0) summary.exitStatus = EXIT_JOB_FAILED;
        }
    }
    return summary.exitStatus;
}

}  // namespace

CLI::App* AddRunCommand(CLI::App& cli) {
    // Shared with the callback below, which keeps the fields alive after this function returns;
    // the parser writes to them later.
    auto options = std::make_shared<RunOptions>();
    auto* run = cli.add_subcommand("run", "Run the client headless on a package and a data directory");
    run->add_option("--package", options->package, "Package directory (the packaged, read-only content)")
        ->required();
    run->add_option("--data", options->data, "Data directory (writable; created if missing)")->required();
    // Zero is refused on the command line, so a limit of 0 can only mean that the option was not
    // given.
    run->add_option("--frames", options->limits.frames, "Stop after this many frames")->check(AboveZero());
    run->add_option("--seconds", options->limits.seconds, "Stop after this many seconds of game time")
        ->check(AboveZero());
    run->add_option("--timeout", options->limits.timeout,
                    "End a run that has not stopped after this many wall-clock seconds, with exit status 3")
        ->check(AboveZero());
    run->add_option("--fps", options->limits.fps, "Frame rate (default: the game's, AppConst.GameFrameRate)")
        ->check(CLI::Range(1, 1000));
    run->add_flag("--fast", options->limits.fast,
                  "Run on the virtual clock as fast as the machine allows (1/fps of game time per frame)");
    run->add_flag("--fail-on-error", options->limits.failOnError,
                  "Stop at the first error or exception and exit with status 1");
    run->add_option("--summary-json", options->summaryJson, "Also write the summary as JSON to this file");
    run->add_option("--platform", options->platform, "android, ios, editor or desktop")->capture_default_str();
    run->add_option("--log-file", options->logFile, "Also append the log to this file");
    run->add_option("--device", options->device,
                    "Device profile (JSON) of the simulated Android side: SDK answers, payment, device facts");
    run->add_option("--reachability", options->reachability, "Internet reachability: 0 none, 1 carrier, 2 LAN")
        ->capture_default_str()
        ->check(CLI::Range(0, 2));
    run->add_option("--screen-width", options->screenWidth, "Screen width in pixels")
        ->capture_default_str()
        ->check(AboveZero());
    run->add_option("--screen-height", options->screenHeight, "Screen height in pixels")
        ->capture_default_str()
        ->check(AboveZero());
    run->add_option("--tap", options->taps, "Tap at X,Y (pixels from the bottom left) on a frame: X,Y@FRAME; repeatable");
    run->add_option("--click", options->clicks,
                    "Tap the centre of the object at a path on a frame: PATH@FRAME (LoginPanel/Window/Form/Submit); "
                    "repeatable");
    run->add_option("--dump", options->dumps,
                    "Write the live object tree as JSON at the end of a frame: FRAME:FILE.json; repeatable");
    run->add_option("--snapshot", options->snapshots,
                    "Write a picture of the UI at the end of a frame: FRAME:FILE.png; repeatable");
    run->add_option("--key", options->keys, "Press a key on a frame: NAME@FRAME (space, return, escape, a...); repeatable");
    run->add_option("--answer", options->answer, "Press button N (1 = first) of every update-screen message box")
        ->check(CLI::Range(1, 9));
    run->add_flag("--plain", options->plain, "Update screen as plain lines even on a terminal");
    // Not checked by the parser: AudioOutput::Open judges the value, and Run refuses what it
    // rejects.
    run->add_option("--audio", options->audio,
                    "Sound output: null (time advances, nothing is written), wav:FILE (the whole session) or device")
        ->capture_default_str();
    AddOutputOptions(*run, options->output);
    run->footer("  A run ended by SIGINT or SIGTERM quits properly and exits with 128 + the signal's number (130, 143).");
    // CLI11 calls this once the subcommand is parsed. A callback returns nothing, so a non-zero
    // status travels as an exception carrying the exit code.
    run->callback([options] {
        int status = Run(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return run;
}

}  // namespace marlin_cli
