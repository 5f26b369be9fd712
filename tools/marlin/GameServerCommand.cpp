// `marlin game-server`: the sample game server on 127.0.0.1 (heartbeats, login with a pushed
// notice that expects its acknowledgement, an error reply, an echo). The key comes from
// --key or from the "socketKey" of a deployment file; it is never printed.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/gameserver/GameServer.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OpenFileLimit.h"
#include "tools/marlin/OutputOptions.h"

namespace marlin_cli {
namespace {

// Filled by the parser through references to these fields and read by the callback afterwards. A
// port of 0 asks for a free one, and 0 seconds means no time limit.
struct GameServerOptions {
    int port = 0;
    std::string key;
    std::string deployFile;
    double seconds = 0;
    OutputOptions output;
};

std::atomic<bool> stopRequested{false};

// Only sets the flag; the loop in RunGameServer notices it and does the printing and shutdown
// outside the signal handler.
void RequestStop(int) { stopRequested = true; }

// Reads exactly as many comma-separated integers as the key has words. On failure the key may be
// partly written, so callers must drop it.
bool ParseKey(const std::string& text, GameLogic::TEA::Key& key) {
    std::stringstream in(text);
    std::string word;
    size_t count = 0;
    while (std::getline(in, word, ',')) {
        if (count == key.size()) return false;
        try {
            size_t used = 0;
            // Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8. An empty or
            // non-numeric word throws and is refused below.
            const long long value = std::stoll(word, &used, 0);
            // The whole word must be a number, so "12x" fails. The range admits both signed and
            // unsigned spellings of 32 bits: 4294967295 and -1 give the same key word.
            if (used != word.size() || value < -2147483648LL || value > 4294967295LL) return false;
            key[count++] = static_cast<int32_t>(static_cast<uint32_t>(value));
        } catch (const std::exception&) {
            return false;
        }
    }
    return count == key.size();
}

bool KeyFromDeployFile(const std::string& path, GameLogic::TEA::Key& key) {
    std::ifstream in(path);
    if (!in) return false;
    // With exceptions turned off, malformed JSON yields a discarded value, which the object test
    // on the next line refuses.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("socketKey")) return false;
    const auto& words = document["socketKey"];
    if (!words.is_array() || words.size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (!words[i].is_number_integer()) return false;
        const long long value = words[i].get<long long>();
        if (value < -2147483648LL || value > 4294967295LL) return false;
        key[i] = static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    return true;
}

// A bad key ends with the usage status before any server exists; an exception from the server's
// setup or run becomes EXIT_JOB_FAILED.
int RunGameServer(const GameServerOptions& options) {
    GameLogic::TEA::Key key{};
    if (!options.key.empty()) {
        if (!ParseKey(options.key, key)) {
            std::fprintf(stderr, "marlin game-server: --key wants four 32-bit integers separated by commas\n");
            return EXIT_USAGE;
        }
    } else if (!KeyFromDeployFile(options.deployFile, key)) {
        std::fprintf(stderr, "marlin game-server: no valid \"socketKey\" in %s\n", options.deployFile.c_str());
        return EXIT_USAGE;
    }
    try {
        OpenFileLimit::RaiseToHardLimit();  // one descriptor per connection held
        marlin_tools::GameServer server(key, options.port);
        // Nothing here reads the record of received messages; under load it would only grow.
        server.SetRecording(false);
        if (options.output.Level() != Verbosity::Quiet) server.SetLog([](const std::string& line) { std::fprintf(stderr, "[game-server] %s\n", line.c_str()); });
        // Prints the port the server reports, since the requested one may be 0. The flush lets a
        // program reading through a pipe see the line while the server is still running; the log
        // goes to stderr and stays out of its way.
        std::printf("listening on 127.0.0.1:%d\n", server.port());
        std::fflush(stdout);
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
        // The steady clock keeps the time limit independent of changes to the system time.
        const auto start = std::chrono::steady_clock::now();
        while (!stopRequested) {
            if (options.seconds > 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= options.seconds)
                break;
            // Bounds how late a signal or the time limit is noticed to about 50 ms, without a busy
            // loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Read while the server still exists; it is destroyed at the end of the try block.
        const size_t connections = server.acceptedCount(), messages = server.receivedCount();
        std::printf("stopped (%zu connection%s, %zu message%s received)\n", connections, connections == 1 ? "" : "s",
                    messages, messages == 1 ? "" : "s");
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marlin game-server: %s\n", e.what());
        return EXIT_JOB_FAILED;
    }
    return EXIT_SUCCESS_STATUS;
}

}  // namespace

CLI::App* AddGameServerCommand(CLI::App& cli) {
    // The callback's copy of the pointer keeps the options alive after this function returns, as
    // parsing happens later.
    auto options = std::make_shared<GameServerOptions>();
    auto* command = cli.add_subcommand("game-server", "Run the sample game server on 127.0.0.1");
    command->add_option("--port", options->port, "Port to listen on (0 picks a free one)")->capture_default_str();
    auto* key = command->add_option("--key", options->key, "The TEA key: four 32-bit integers, comma-separated");
    command->add_option("--deploy", options->deployFile, "A deployment file whose \"socketKey\" is the key")
        ->check(CLI::ExistingFile)
        ->excludes(key);
    command->add_option("--seconds", options->seconds, "Stop after this many seconds (default: until interrupted)")
        ->check(AboveZero());
    AddOutputOptions(*command, options->output);
    command->footer("  Prints \"listening on 127.0.0.1:PORT\" once it listens and \"stopped (N connections, N messages\n"
                    "  received)\" when it stops; the key is never printed.");
    command->callback([options] {
        // Giving both options is already refused by excludes. Giving neither throws a ParseError
        // type, which the command line reports with the usage status.
        if (options->key.empty() && options->deployFile.empty())
            throw CLI::ValidationError("game-server", "one of --key or --deploy is required");
        const int status = RunGameServer(*options);
        // Carries the status out through CLI11; Parse returns the same number as the exit status.
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return command;
}

}  // namespace marlin_cli
