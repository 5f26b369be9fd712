#pragma once
// A load run in one process: N simulated players (BotSession), started evenly over the ramp,
// each with its own socket client on the one shared network thread, driven by a frame loop on
// the real clock for the ramp and the duration; then every connection is closed and the totals
// and the process's own memory and processor figures are summed up. While it runs, a progress
// callback gets the summary so far at a fixed interval. The runner installs the by-name script
// call seam for the run and takes the engine over (Reset at start and end).
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/load/BotSession.h"
#include "tools/load/LoadSummary.h"

namespace marlin_tools {

struct LoadPlan {
    std::string ip;
    int port = 0;
    int clients = 1;
    int worker = 0;
    std::string script;      // the bot script's text
    std::string scriptName;  // its file name (chunk name, errors)
    std::string scriptFolder;  // where require looks
    double rampSeconds = 0;
    double durationSeconds = 60;
    double frameSeconds = 0.005;
    // Wall-clock limit of the whole run (0: none): reached, the run stops as timed out.
    double timeoutSeconds = 0;
    double progressSeconds = 1;
    // A request still waiting this long for its reply at the end counts as "unanswered".
    double unansweredSeconds = 5;
    std::function<void(const LoadSummary& soFar)> progress;
    // Polled every frame; true ends the run early (as interrupted).
    std::function<bool()> stopRequested;
    // A bot's print; null drops it.
    BotSession::PrintLine print;
};

class LoadRunner {
public:
    explicit LoadRunner(LoadPlan plan);
    ~LoadRunner();
    LoadRunner(const LoadRunner&) = delete;
    LoadRunner& operator=(const LoadRunner&) = delete;

    // Runs the whole plan; the summary of what happened.
    LoadSummary Run();

private:
    void StartDueBots(double elapsed);
    void StepBots();
    LoadSummary Snapshot(double elapsed, bool atEnd) const;

    LoadPlan plan_;
    LoadTotals totals_;
    BotSession::Clock::time_point start_;
    std::vector<std::unique_ptr<BotSession>> bots_;
    int peakConnected_ = 0;
};

// The process's resident set and processor time (user + system), for the summary.
int64_t ResidentBytes();
double ProcessCpuSeconds();

}  // namespace marlin_tools
