#pragma once
// What a load run counts and how it is told: the totals the simulated players add to while the
// run goes (main thread), the live progress line, the closing table and the JSON record for CI.
// Error kinds are plain snake_case words: "connect_failed", "disconnected", "error_reply",
// "script_error", "send_disconnected", "unanswered".

#include <cstdint>
#include <map>
#include <string>

#include "tools/load/RoundTripHistogram.h"

namespace marlin_tools {

struct LoadTotals {
    uint64_t sent = 0;      // messages the bot scripts sent: requests, one-way messages, heartbeats
    uint64_t received = 0;  // replies, pushed messages handed to handlers, heartbeat and error replies
    // Round trips of the load held (replies after the ramp) and of the ramp itself, apart:
    // starting players costs the runner far more than keeping them.
    RoundTripHistogram replies;         // request sent -> its reply callback runs
    RoundTripHistogram heartbeats;      // heartbeat sent -> its reply reaches the script
    RoundTripHistogram rampReplies;
    RoundTripHistogram rampHeartbeats;
    bool rampOver = false;              // set by the runner once every player was started
    std::map<std::string, uint64_t> errors;

    void AddError(const std::string& kind, uint64_t count = 1) { errors[kind] += count; }
    RoundTripHistogram& RepliesNow() { return rampOver ? replies : rampReplies; }
    RoundTripHistogram& HeartbeatsNow() { return rampOver ? heartbeats : rampHeartbeats; }
    uint64_t RequestRoundTrips() const { return replies.Count() + rampReplies.Count(); }
    uint64_t HeartbeatRoundTrips() const { return heartbeats.Count() + rampHeartbeats.Count(); }
};

struct LoadSummary {
    int clients = 0;        // asked for
    int started = 0;        // bots whose script ran
    int connected = 0;      // live connections now (at the end: when the run stopped)
    int peakConnected = 0;
    int failed = 0;         // bots with a script error, a dropped connection or none at the end
    double seconds = 0;     // wall-clock length of the run
    bool timedOut = false;
    bool interrupted = false;
    LoadTotals totals;
    // Measured on the runner's own process.
    int64_t rssBeforeBytes = 0;
    int64_t rssEndBytes = 0;
    double cpuSeconds = 0;
    int cores = 0;

    int64_t MemoryPerClientBytes() const;
    // Processor time per 1,000 messages (sent and received), in seconds; 0 without messages.
    double CpuPerThousandMessages() const;

    std::string ProgressText() const;
    std::string Table() const;
    std::string Json() const;
};

}  // namespace marlin_tools
