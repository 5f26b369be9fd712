#pragma once
// The frame loop of `marlin run` once the start scene is built: paced on the real clock at the
// chosen frame rate, or on the virtual clock as fast as the machine allows; stops on quit, a
// frame or time limit, the first error (when asked), SIGINT/SIGTERM (after a proper quit; a
// second signal ends at once) or the wall-clock time-out; says what start-up waits for when it
// waits. Main thread only; one session at a time.

#include <cstdint>
#include <functional>
#include <memory>

#include "tools/marlin/RunSummary.h"

namespace marlin_cli {

struct RunLimits {
    int64_t frames = 0;        // <= 0: none
    double seconds = 0;        // game time; <= 0: none
    double timeout = 0;        // wall-clock seconds; <= 0: none
    int fps = 0;               // 0: the game's target frame rate
    bool fast = false;         // virtual clock: 1/fps of game time per frame, no sleeping
    bool failOnError = false;  // stop at the first error or exception
};

class RunSession {
public:
    // First notice of an open wait, and the interval of the ones after it (wall clock).
    static constexpr double FIRST_WAIT_NOTICE_SECONDS = 3;
    static constexpr double WAIT_NOTICE_INTERVAL_SECONDS = 10;
    // How long past the time-out a frame that never returns is given before the process ends.
    static constexpr double STUCK_FRAME_GRACE_SECONDS = 5;

    // `scriptsStarted` tells whether start-up has reached the scripts (for the wait notices).
    RunSession(RunLimits limits, std::function<bool()> scriptsStarted);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Runs the loop, quits the application properly when it stopped for another reason than a
    // quit, and fills the summary (not its exit status nor the log counts).
    RunSummary Run();
    // The warnings and errors logged since the session began (the tear-down's included) and
    // the first error's text.
    void AddCounts(RunSummary& summary) const;

private:
    // What the download queue fetched and the messages exchanged with the game servers.
    static void AddTraffic(RunSummary& summary);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace marlin_cli
