// `marlin serve`: serves a published resource tree on 127.0.0.1 with byte ranges, printing the
// bound port and one line per request, until interrupted. The fault options reproduce the
// network problems the downloader must survive.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OutputOptions.h"
#include "tools/serve/ResourceServer.h"

namespace marlin_cli {

namespace {

// Set by the signal handler and polled by the main thread; volatile sig_atomic_t is a type a
// handler may write.
volatile std::sig_atomic_t stopRequested = 0;

struct ServeOptions {
    std::string root;
    int port = 0;
    std::vector<std::string> statuses;
    // Kept as plain integers for the option parser; RunServe converts both delays to chrono
    // durations before it builds the server. Most other fault options write straight into faults.
    int64_t delayMs = 0;
    int64_t stallMs = 0;
    marlin_serve::ServeFaults faults;
    OutputOptions output;
};

// "PATH=CODE" or "PATH=CODExTIMES".
std::optional<marlin_serve::StatusRule> ParseStatusRule(const std::string& text) {
    // Splits at the last '=', so the path itself may contain one: "/a=b=404" gives path "/a=b" and
    // value "404". An empty path is refused.
    const size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    marlin_serve::StatusRule rule;
    rule.path = text.substr(0, eq);
    // Rule paths are kept with a leading slash, so "a.txt=404" and "/a.txt=404" mean the same.
    if (rule.path.front() != '/') rule.path.insert(rule.path.begin(), '/');
    std::string value = text.substr(eq + 1);
    const size_t x = value.find('x');
    try {
        size_t used = 0;
        rule.status = std::stoi(value.substr(0, x), &used);
        // stoi stops quietly at the first character it cannot use, so the count it consumed must
        // cover the whole code. In "503x2" the 'x' is at 3 and 3 characters are used; in "50ax2"
        // only 2 are, and the rule is refused.
        if (used != (x == std::string::npos ? value.size() : x)) return std::nullopt;
        if (x != std::string::npos) {
            rule.times = std::stoi(value.substr(x + 1), &used);
            // For "503x2" one character must be consumed, 5 - 3 - 1. Zero times is accepted, a
            // negative count is not; without an 'x' the rule keeps its default count.
            if (used != value.size() - x - 1 || rule.times < 0) return std::nullopt;
        }
    } catch (const std::exception&) {
        // stoi throws when there is no number or it does not fit an int, so "/a=" and "/a=503x"
        // end here.
        return std::nullopt;
    }
    if (rule.status < 100 || rule.status > 599) return std::nullopt;
    return rule;
}

// Returns the exit status and blocks until a signal arrives. The rules are appended to
// options.faults, so one options object is meant for one call.
int RunServe(ServeOptions& options) {
    for (const auto& text : options.statuses) {
        auto rule = ParseStatusRule(text);
        if (!rule) {
            std::fprintf(stderr, "marlin serve: --status wants PATH=CODE or PATH=CODExTIMES, got '%s'\n", text.c_str());
            return EXIT_USAGE;
        }
        options.faults.statuses.push_back(*rule);
    }
    options.faults.delay = std::chrono::milliseconds(options.delayMs);
    options.faults.stallFor = std::chrono::milliseconds(options.stallMs);

    // SIGINT and SIGTERM only raise a flag, whichever thread takes them; the main thread then
    // stops the server cleanly.
    struct sigaction action {};
    // Installed before the server starts, so a signal that comes during start-up is remembered and
    // the wait loop ends at once. The lambda captures nothing, which lets it convert to a plain
    // function pointer.
    action.sa_handler = [](int) { stopRequested = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    marlin_serve::ResourceServer server(options.root, options.faults);
    if (options.output.Level() != Verbosity::Quiet) {
        server.SetLineSink([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            // Output to a pipe or file is buffered in blocks; without the flush a reader would see
            // requests late.
            std::fflush(stdout);
        });
    }
    if (!server.Start(options.port)) {
        std::fprintf(stderr, "marlin serve: cannot listen on 127.0.0.1:%d\n", options.port);
        return EXIT_JOB_FAILED;
    }
    // Printed even when quiet. The URL is asked of the server after Start because with port 0 the
    // options do not hold the bound port.
    std::printf("listening %s root %s\n", server.BaseUrl().c_str(), options.root.c_str());
    std::fflush(stdout);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The flag is looked at every 50 ms, so a signal leads here after about that long at most.
    server.Stop();
    std::printf("stopped (%d requests)\n", server.TotalRequests());
    return EXIT_SUCCESS_STATUS;
}

}  // namespace

CLI::App* AddServeCommand(CLI::App& cli) {
    // Shared because the option bindings and the callback use these fields during parsing, after
    // this function has returned; the callback's copy keeps them alive.
    auto options = std::make_shared<ServeOptions>();
    auto* serve = cli.add_subcommand("serve", "Serve a published resource tree on 127.0.0.1 over HTTP with byte ranges");
    serve->add_option("--root", options->root, "Folder to serve (the output of marlin publish)")
        ->required()
        ->check(CLI::ExistingDirectory);
    serve->add_option("--port", options->port, "Port to bind (0: any free port; the bound one is printed)")
        ->check(CLI::Range(0, 65535));
    serve->add_option("--drop-after", options->faults.dropAfterBytes, "Close the connection after N body bytes");
    serve->add_option("--delay-ms", options->delayMs, "Wait this long before each response head");
    serve->add_option("--throttle", options->faults.throttleBytesPerSecond, "Send at most N body bytes per second");
    serve->add_option("--stall-after", options->faults.stallAfterBytes, "Stop sending after N body bytes ...");
    serve->add_option("--stall-ms", options->stallMs, "... for this long");
    serve->add_flag("--ignore-ranges", options->faults.ignoreRanges, "Answer range requests with the whole file (200)");
    serve->add_flag("--corrupt", options->faults.corruptBody, "Flip the bits of the middle byte of every body");
    serve->add_option("--content-length-delta", options->faults.contentLengthDelta,
                      "Announce N bytes more (or, negative, fewer) than the body holds");
    serve->add_option("--fault-path", options->faults.path, "Apply the body faults to this URL path only");
    serve->add_option("--fault-times", options->faults.times, "Apply the body faults to the first N requests only");
    serve->add_option("--status", options->statuses,
                      "Answer PATH with CODE (PATH=CODE, or PATH=CODExTIMES for the first TIMES requests)");
    AddOutputOptions(*serve, options->output);
    serve->footer("The first line printed is 'listening http://127.0.0.1:<port>/ root <DIR>'; then one line\n"
                  "per request (none with -q). SIGINT or SIGTERM stops the server.");
    serve->callback([options] {
        const int status = RunServe(*options);
        // Carries a failure status out of the parser; success simply returns.
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return serve;
}

}  // namespace marlin_cli
