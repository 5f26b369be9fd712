#pragma once
// The end of a `marlin run`: how many frames, how much game time, why it stopped, how many
// warnings and errors; one line for people and a JSON document for CI. Any single thread.

#include <cstdint>
#include <string>

namespace marlin_cli {

enum class StopReason { Quit, FrameLimit, TimeLimit, Error, Signal, TimedOut };

const char* StopReasonName(StopReason reason);  // "quit", "frame limit", ...

struct RunSummary {
    int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    StopReason reason = StopReason::Quit;
    int signalNumber = 0;    // for StopReason::Signal
    std::string signalName;
    int64_t warnings = 0;
    int64_t errors = 0;
    std::string firstError;
    int exitStatus = 0;

    // "marlin run: 300 frames, 10.00 s game time, stopped: frame limit, 0 warnings, 0 errors"
    std::string Line() const;
    std::string Json() const;
};

}  // namespace marlin_cli
