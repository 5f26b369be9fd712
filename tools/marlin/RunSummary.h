#pragma once
// The end of a `marlin run`: how many frames, how much game time, why it stopped, how many
// warnings and errors, what the download queue fetched and how many messages went to and came
// from the game servers; lines for people and a JSON document for CI. Any single thread.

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
    int64_t filesDownloaded = 0;
    int64_t bytesDownloaded = 0;
    int64_t downloadsFailed = 0;
    int64_t messagesSent = 0;
    int64_t messagesReceived = 0;

    // "marlin run: 300 frames, 10.00 s game time, stopped: frame limit, 0 warnings, 0 errors"
    std::string Line() const;
    // "marlin run: downloaded 7 files, 46210 bytes (45.1 KB), 0 failed; 12 messages sent,
    // 11 received; 3.41 s"
    std::string TrafficLine() const;
    std::string Json() const;
};

}  // namespace marlin_cli
