/*
 * Drives one load run on the calling thread. Each frame starts the bots that are due, moves the
 * engine's clock on by the real time passed, steps the bots and sleeps out what is left of the
 * frame. Bots add to the shared totals_ as they run, and Snapshot joins those totals with the
 * bots' own state for the progress callback and the closing summary. Time limit, stop request and
 * planned end all lead to the same closing steps, whose order matters: summary first, while
 * connections still live, then the stops, then the errors found by stopping.
 */
#include "tools/load/LoadRunner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "app/BehaviourSingleton.h"
#include "app/Util.h"
#include "network/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/lua/FileLoader.h"

namespace marlin_tools {

// The second field of statm is the resident page count; the first is read only to get past it.
// Gives 0 where the file cannot be read.
int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
}

// RUSAGE_SELF covers the threads of the whole process, so the network thread's work is in the
// figure too.
double ProcessCpuSeconds() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

LoadRunner::LoadRunner(LoadPlan plan) : plan_(std::move(plan)) {}

LoadRunner::~LoadRunner() = default;

LoadSummary LoadRunner::Run() {
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    lua::FileLoader loader;
    if (!plan_.scriptFolder.empty()) loader.AddSearchPath(plan_.scriptFolder);
    // Every by-name call of the framework during the run comes from a bot's client step or
    // script, and goes to that bot.
    GameLogic::Util::scriptCaller.Install([](const std::string& name, const engine::ValueArray& args) {
        // Outside an IdentityScope there is no current bot, and the call is dropped.
        if (BotSession* bot = BotSession::Current()) bot->OnScriptCall(name, args);
    });
    GameLogic::NetworkManager::Instance();  // hosts the connect supervisors

    const int64_t rssBefore = ResidentBytes();
    const double cpuBefore = ProcessCpuSeconds();
    start_ = BotSession::Clock::now();
    bots_.reserve(static_cast<size_t>(std::max(plan_.clients, 0)));
    const double end = plan_.rampSeconds + plan_.durationSeconds;
    auto last = start_;
    double nextProgress = plan_.progressSeconds;
    bool timedOut = false, interrupted = false;
    for (;;) {
        const auto frameStart = BotSession::Clock::now();
        const double elapsed = std::chrono::duration<double>(frameStart - start_).count();
        if (plan_.timeoutSeconds > 0 && elapsed >= plan_.timeoutSeconds) {
            timedOut = true;
            break;
        }
        if (plan_.stopRequested && plan_.stopRequested()) {
            interrupted = true;
            break;
        }
        // Time alone does not end the run: if a long frame passes the end before the last bots
        // were started, one more frame starts and steps them.
        if (elapsed >= end && bots_.size() == static_cast<size_t>(plan_.clients)) break;
        StartDueBots(elapsed);
        totals_.rampOver = bots_.size() == static_cast<size_t>(plan_.clients);
        // The measured frame length, not frameSeconds, so engine time keeps up with real time when
        // frames run long.
        engine::Engine::StepRealClock(std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        StepBots();
        if (plan_.progress && elapsed >= nextProgress) {
            plan_.progress(Snapshot(elapsed, false));
            // Moves on by one interval from the planned time, not from now, so late frames do not
            // shift the later reports.
            nextProgress += plan_.progressSeconds;
        }
        // A frame that overran has its wake time in the past, so the next one begins at once.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<BotSession::Clock::duration>(
                                                       std::chrono::duration<double>(plan_.frameSeconds)));
    }

    LoadSummary summary = Snapshot(std::chrono::duration<double>(BotSession::Clock::now() - start_).count(), true);
    summary.timedOut = timedOut;
    summary.interrupted = interrupted;
    summary.rssBeforeBytes = rssBefore;
    summary.rssEndBytes = ResidentBytes();
    for (auto& bot : bots_) bot->Stop();
    // Unanswered requests are known once the bots stopped.
    summary.totals.errors = totals_.errors;
    // Taken after the stops, so closing the connections is part of the processor time, though not
    // of the resident size above.
    summary.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    bots_.clear();
    GameLogic::Util::scriptCaller.Reset();
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    return summary;
}

// Bots start in index order, so the first one not yet due ends the loop; a long frame may start
// several. With 5 clients and a 2 s ramp they are due at 0, 0.5, 1, 1.5 and 2 s.
void LoadRunner::StartDueBots(double elapsed) {
    while (bots_.size() < static_cast<size_t>(plan_.clients)) {
        const size_t index = bots_.size();
        // Evenly over the ramp: the first at once, the last at its end.
        const double due = plan_.clients <= 1 ? 0 : plan_.rampSeconds * static_cast<double>(index) / (plan_.clients - 1);
        if (due > elapsed) break;
        BotIdentity identity{static_cast<int>(index), plan_.worker, plan_.clients, plan_.ip, plan_.port};
        auto bot = std::make_unique<BotSession>(std::move(identity), totals_, start_, plan_.unansweredSeconds);
        // A bot whose script fails here is kept: it still counts as started, and Snapshot finds
        // the failure through Failed.
        bot->Start(plan_.script, plan_.scriptName, plan_.print);
        bots_.push_back(std::move(bot));
    }
}

void LoadRunner::StepBots() {
    const auto now = BotSession::Clock::now();
    int connected = 0;
    for (auto& bot : bots_) {
        bot->Step(now);
        connected += bot->IsConnected();
    }
    peakConnected_ = std::max(peakConnected_, connected);
}

// Leaves the timeout, interruption, memory and processor fields at their defaults; Run fills them
// in for the closing summary only.
LoadSummary LoadRunner::Snapshot(double elapsed, bool atEnd) const {
    LoadSummary summary;
    summary.clients = plan_.clients;
    summary.started = static_cast<int>(bots_.size());
    for (const auto& bot : bots_) {
        summary.connected += bot->IsConnected();
        summary.failed += bot->Failed(atEnd);
    }
    summary.peakConnected = peakConnected_;
    summary.seconds = elapsed;
    summary.totals = totals_;
    summary.cores = static_cast<int>(std::thread::hardware_concurrency());
    return summary;
}

}  // namespace marlin_tools
