// `marlin load --server HOST:PORT --clients N --script bot.lua --deploy deploy.json`: N
// simulated players in this process against a game server, each its own small Lua state
// running the bot script with the networking surface, all on the one network thread. A live
// progress line while it runs (plain lines when not on a terminal), then the summary table;
// --json writes the summary for CI. The socket key comes from the deployment file's
// "socketKey" and is never printed.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/AppConst.h"
#include "app/MiniJSON.h"
#include "network/NetworkSettings.h"
#include "network/TEA.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Debug.h"
#include "tools/load/LoadRunner.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OpenFileLimit.h"
#include "tools/marlin/OutputOptions.h"

namespace marlin_cli {
namespace {

// The defaults here are the ones the help text shows. A timeout of 0 means no limit; it can only
// come from leaving the option out, as the option itself refuses 0.
struct LoadOptions {
    std::string server;
    int clients = 0;
    std::string script;
    std::string deployFile;
    double ramp = 0;
    double duration = 60;
    int worker = 0;
    int fps = 200;
    double timeout = 0;
    std::string jsonFile;
    bool plain = false;
    OutputOptions output;
};

// Error lines shown before the rest are only counted: a fault shared by a thousand bots
// would otherwise bury the summary.
constexpr int SHOWN_ERROR_LINES = 20;
// A frame that has not returned this long after --timeout is a bot script stuck in a loop.
constexpr double STUCK_GRACE_SECONDS = 5;

// Written by the signal handler and polled by the run, hence atomic; 0 means no signal has come.
std::atomic<int> stopSignal{0};

// Does no more than store the number, since little else is allowed in a signal handler. The run
// learns of it through plan.stopRequested.
void RequestStop(int signal) { stopSignal = signal; }

int Refuse(const std::string& message) {
    std::fprintf(stderr, "marlin load: %s\n", message.c_str());
    return EXIT_USAGE;
}

// "host:port" or "[v6 address]:port".
bool ParseServer(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so the colons of a v6 address stay in the host: "[::1]:9000" gives
    // "[::1]" and "9000", and the brackets are taken off below.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    }
    const std::string digits = text.substr(colon + 1);
    // With digits only, at least one and at most five, stoi can neither throw nor overflow.
    // "99999" passes here and is refused by the range test.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    return port >= 1 && port <= 65535;
}

// Returns nullopt when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Ends the process with status 3 when the frame loop cannot stop by itself (a bot script that
// never returns) within the grace after --timeout.
class StuckRunGuard {
public:
    // Without a timeout no thread starts, and the destructor then finds nothing to join.
    explicit StuckRunGuard(double timeout) {
        if (timeout <= 0) return;
        thread_ = std::thread([this, timeout] {
            std::unique_lock lock(mutex_);
            const auto limit = std::chrono::duration<double>(timeout + STUCK_GRACE_SECONDS);
            // True means the destructor set done_ in time. The predicate also covers spurious
            // wake-ups and a run that ended before this wait began. With --timeout 60 the limit is
            // 65 seconds, which leaves the run loop time to end by its own timeout first.
            if (changed_.wait_for(lock, limit, [this] { return done_; })) return;
            std::fprintf(stderr, "marlin load: timed out after %g s; a bot script did not return\n", timeout);
            std::fflush(stderr);
            // The main thread is still inside the script, so it cannot be unwound or joined. _Exit
            // skips destructors and stream flushing, which is why standard error is flushed before
            // it; no summary or JSON file is written on this path.
            std::_Exit(EXIT_TIMED_OUT);
        });
    }
    ~StuckRunGuard() {
        {
            // The flag changes under the lock so that the notification cannot fall between the
            // thread's test and its sleep; otherwise the join below could last until the limit.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        // The thread uses this object's members, so it must have ended before they are destroyed.
        if (thread_.joinable()) thread_.join();
    }
    StuckRunGuard(const StuckRunGuard&) = delete;
    StuckRunGuard& operator=(const StuckRunGuard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;  // guarded by mutex_
    std::thread thread_;
};

// The engine log on standard error: errors and exceptions (the first few, then only counted),
// warnings and information lines with -v.
class LoadLog {
public:
    LoadLog(Verbosity verbosity, bool colour) : verbosity_(verbosity), colour_(colour) {
        // The sink holds a pointer to this object, so the object must stay in place, which the
        // deleted copy operations ensure, and must unregister itself when it goes.
        sink_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) { Write(type, message); });
    }
    ~LoadLog() { engine::Debug::RemoveSink(sink_); }
    LoadLog(const LoadLog&) = delete;
    LoadLog& operator=(const LoadLog&) = delete;

    // To be called after the run, when the count of hidden lines is final.
    void Finish() {
        std::lock_guard lock(mutex_);
        if (hidden_ > 0) std::fprintf(stderr, "marlin load: %d more error lines not shown\n", hidden_);
    }

private:
    void Write(engine::LogType type, const std::string& message) {
        std::lock_guard lock(mutex_);
        const bool error = type == engine::LogType::Error || type == engine::LogType::Exception ||
                           type == engine::LogType::Assert;
        if (!error) {
            if (verbosity_ == Verbosity::Verbose)
                std::fprintf(stderr, "%s: %s\n", type == engine::LogType::Warning ? "warning" : "log", message.c_str());
            return;
        }
        // With 50 error lines, 20 are printed and 30 counted. With -v the limit does not apply, so
        // nothing is hidden.
        if (shown_ >= SHOWN_ERROR_LINES && verbosity_ != Verbosity::Verbose) {
            ++hidden_;
            return;
        }
        ++shown_;
        if (colour_) std::fprintf(stderr, "\033[31merror: %s\033[0m\n", message.c_str());
        else std::fprintf(stderr, "error: %s\n", message.c_str());
    }

    Verbosity verbosity_;
    bool colour_;
    // The id from AddSink, which RemoveSink needs.
    int sink_ = 0;
    std::mutex mutex_;
    int shown_ = 0;   // guarded by mutex_
    int hidden_ = 0;  // guarded by mutex_
};

// The order sets the priority: a signal wins over a timeout, and a timeout over failed players. A
// run that was interrupted therefore reports the signal even when players had failed by then.
int ExitStatusOf(const marlin_tools::LoadSummary& summary) {
    if (stopSignal.load() != 0) return 128 + stopSignal.load();
    if (summary.timedOut) return EXIT_TIMED_OUT;
    return summary.failed > 0 ? EXIT_JOB_FAILED : EXIT_SUCCESS_STATUS;
}

// Checks the server, script and key before any player starts, and each refusal ends with the usage
// status. Then it builds the plan, runs it under the signal handlers and the stuck-run guard, and
// reports the summary. The reporting also happens for runs cut short by a signal or by the run's
// own timeout.
int RunLoad(const LoadOptions& options) {
    std::string host;
    int port = 0;
    if (!ParseServer(options.server, host, port))
        return Refuse("--server wants HOST:PORT (a port from 1 to 65535), not '" + options.server + "'");
    const auto code = ReadWhole(options.script);
    if (!code) return Refuse("cannot read the bot script '" + options.script + "'");

    // The sink is in place before the settings are applied, so engine errors logged while applying
    // them are shown too.
    LoadLog log(options.output.Level(), options.output.UseColour(STDERR_FILENO));
    const auto deploy = ReadWhole(options.deployFile);
    GameLogic::NetworkSettings::Clear();
    // The order matters: the file's text is tested before it is dereferenced, and the key is asked
    // for only after the settings have been applied.
    if (!deploy || !GameLogic::NetworkSettings::Apply(MiniJSON::jsonDecode(*deploy)) ||
        !GameLogic::TEA::HasKey())
        return Refuse("no valid \"socketKey\" in " + options.deployFile);

    const uint64_t fileLimit = OpenFileLimit::RaiseToHardLimit();
    // The 64 leaves room for descriptors other than one for each client: 1000 clients count as
    // 1064 and so exceed a limit of 1024. This only warns, and the run goes on. A limit of 0 could
    // not be read, so nothing is compared.
    if (fileLimit > 0 && static_cast<uint64_t>(options.clients) + 64 > fileLimit)
        std::fprintf(stderr, "marlin load: warning: %d clients need more descriptors than the limit of %llu\n",
                     options.clients, static_cast<unsigned long long>(fileLimit));

    const bool quiet = options.output.Level() == Verbosity::Quiet;
    // Progress goes to standard output, so that stream is tested here, while the log's colour
    // above depends on standard error.
    const bool terminal = !options.plain && isatty(STDOUT_FILENO) == 1;
    marlin_tools::LoadPlan plan;
    plan.ip = host;
    plan.port = port;
    plan.clients = options.clients;
    plan.worker = options.worker;
    plan.script = *code;
    plan.scriptName = options.script;
    // Made absolute first because a bare "bot.lua" has no parent path of its own.
    plan.scriptFolder = std::filesystem::absolute(options.script).parent_path().lexically_normal().string();
    plan.rampSeconds = options.ramp;
    plan.durationSeconds = options.duration;
    // The 1.0 keeps this from being an integer division, which would give 0 for any rate above 1.
    // The default of 200 gives 0.005 seconds, and the option's range rules out a zero divisor.
    plan.frameSeconds = 1.0 / options.fps;
    plan.timeoutSeconds = options.timeout;
    // A terminal line is redrawn in place and can change often; plain lines pile up in a log, so
    // they come ten times more slowly.
    plan.progressSeconds = terminal ? 0.5 : 5;
    if (!quiet)
        plan.progress = [terminal](const marlin_tools::LoadSummary& soFar) {
            // Returns to the line's start and erases it, so that a shorter text leaves no remains
            // of a longer one. There is no newline, so the text needs the flush below to appear.
            if (terminal) std::printf("\r\033[K%s", soFar.ProgressText().c_str());
            else std::printf("%s\n", soFar.ProgressText().c_str());
            std::fflush(stdout);
        };
    plan.stopRequested = [] { return stopSignal.load() != 0; };
    if (options.output.Level() == Verbosity::Verbose)
        plan.print = [](const marlin_tools::BotSession& bot, const std::string& line) {
            std::printf("[bot-%d] %s\n", bot.identity().Number(), line.c_str());
        };

    // The handlers cover only the run. Before and after it, a signal has its default effect and
    // ends the process at once.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    GameLogic::AppConst::ResetToStartValues();
    marlin_tools::LoadSummary summary;
    {
        // The inner block ends the guard as soon as Run returns, so it cannot kill the process
        // while the summary or the JSON file is being written.
        StuckRunGuard guard(options.timeout);
        summary = marlin_tools::LoadRunner(std::move(plan)).Run();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    GameLogic::NetworkSettings::Clear();
    // Erases the last progress line so that the summary starts on an empty one.
    if (terminal && !quiet) std::printf("\r\033[K");
    log.Finish();
    if (!quiet) std::printf("%s", summary.Table().c_str());
    std::fflush(stdout);
    if (summary.timedOut) std::fprintf(stderr, "marlin load: timed out after %g s\n", options.timeout);

    int status = ExitStatusOf(summary);
    if (!options.jsonFile.empty()) {
        std::string what;
        if (auto error = engine::AtomicFileWriter::WriteFile(options.jsonFile, summary.Json(), &what)) {
            std::fprintf(stderr, "marlin load: cannot write %s: %s (%s)\n", options.jsonFile.c_str(),
                         error.message().c_str(), what.c_str());
            // Only a success turns into a failure here; a status from a signal, a timeout or
            // failed players says more and is kept.
            if (status == EXIT_SUCCESS_STATUS) status = EXIT_JOB_FAILED;
        }
    }
    return status;
}

}  // namespace

CLI::App* AddLoadCommand(CLI::App& cli) {
    // Shared with the callback because the options are filled during parsing, when this function
    // has long returned.
    auto options = std::make_shared<LoadOptions>();
    auto* command = cli.add_subcommand("load", "Run many simulated players against a game server from one process");
    command->add_option("--server", options->server, "The game server: HOST:PORT ([V6ADDRESS]:PORT)")->required();
    command->add_option("--clients", options->clients, "Simulated players in this process")
        ->required()
        ->check(CLI::Range(1, 100000));
    command->add_option("--script", options->script, "The bot script (Lua) each player runs")
        ->required()
        ->check(CLI::ExistingFile);
    command->add_option("--deploy", options->deployFile, "A deployment file whose \"socketKey\" is the key")
        ->required()
        ->check(CLI::ExistingFile);
    command->add_option("--ramp", options->ramp, "Start the players evenly over this many seconds")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    command->add_option("--duration", options->duration, "Seconds the players keep on after the ramp")
        ->capture_default_str()
        ->check(AboveZero());
    // By the formula in the help text, worker 2 with 100 clients gets 200 plus the index, so the
    // processes of one test need the same --clients for their numbers to stay apart.
    command->add_option("--worker", options->worker,
                        "This process's index among several (Bot.number = worker * clients + index)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    command->add_option("--fps", options->fps, "Frames per second of the players' loop")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000));
    command->add_option("--timeout", options->timeout,
                        "End a run that has not finished after this many wall-clock seconds, with exit status 3")
        ->check(AboveZero());
    command->add_option("--json", options->jsonFile, "Also write the summary as JSON to this file");
    command->add_flag("--plain", options->plain, "Progress as plain lines even on a terminal");
    AddOutputOptions(*command, options->output);
    command->footer(
        "  The bot script runs once per player in a state of its own: ByteBuffer, SocketClient, AppConst.UserId/Token,\n"
        "  Bot (index, worker, clients, number, name, ip, port, AddSocket, Time), coroutine.start/wait/stop; the\n"
        "  framework calls its SocketManager functions. The status is 1 when a player failed: a script error, a\n"
        "  dropped connection, or no connection at the end. SIGINT or SIGTERM ends the run early with the summary\n"
        "  and 128 + the signal's number (130, 143).");
    command->callback([options] {
        const int status = RunLoad(*options);
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return command;
}

}  // namespace marlin_cli
