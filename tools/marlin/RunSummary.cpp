/*
 * Turns the figures held in a RunSummary into text: two single-line reports for a terminal and an
 * indented JSON document for machines. The renderers only read the summary, so they can be called
 * in any order, and each shows the fields as they stand at the call. The words for the stop reason
 * come from one function shared by the line and the JSON, so rewording one changes both outputs.
 */
#include "tools/marlin/RunSummary.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace marlin_cli {

const char* StopReasonName(StopReason reason) {
    switch (reason) {
        case StopReason::Quit: return "quit";
        case StopReason::FrameLimit: return "frame limit";
        case StopReason::TimeLimit: return "time limit";
        case StopReason::Error: return "error";
        case StopReason::Signal: return "signal";
        case StopReason::TimedOut: return "time-out";
    }
    // The switch has no default, so a compiler can warn when a new enumerator is left out; only a
    // value outside the enumerators gets here.
    return "quit";
}

namespace {
// 0 gives "0 warnings" and 1 gives "1 warning"; the word must form its plural with a plain "s".
std::string Plural(int64_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}
}  // namespace

std::string RunSummary::Line() const {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.2f", gameSeconds);
    std::string stopped = StopReasonName(reason);
    if (reason == StopReason::Signal && !signalName.empty()) stopped += " (" + signalName + ")";
    return "marlin run: " + Plural(frames, "frame") + ", " + seconds + " s game time, stopped: " + stopped + ", " +
           Plural(warnings, "warning") + ", " + Plural(errors, "error");
}

std::string RunSummary::TrafficLine() const {
    char amounts[160];
    std::snprintf(amounts, sizeof amounts, "%lld bytes (%.1f KB), %lld failed; ", static_cast<long long>(bytesDownloaded),
                  static_cast<double>(bytesDownloaded) / 1024.0, static_cast<long long>(downloadsFailed));
    char wall[64];
    std::snprintf(wall, sizeof wall, "; %.2f s", wallSeconds);
    return "marlin run: downloaded " + Plural(filesDownloaded, "file") + ", " + amounts +
           Plural(messagesSent, "message") + " sent, " + std::to_string(messagesReceived) + " received" + wall;
}

std::string RunSummary::Json() const {
    // The ordered variant keeps the keys in the order they are assigned below instead of sorting
    // them.
    nlohmann::ordered_json json;
    json["frames"] = frames;
    json["gameSeconds"] = gameSeconds;
    json["wallSeconds"] = wallSeconds;
    json["stopped"] = StopReasonName(reason);
    // Present only after a signal stop, so readers must treat this key as optional, like
    // "firstError".
    if (reason == StopReason::Signal) json["signal"] = signalName;
    json["warnings"] = warnings;
    json["errors"] = errors;
    if (!firstError.empty()) json["firstError"] = firstError;
    json["filesDownloaded"] = filesDownloaded;
    json["bytesDownloaded"] = bytesDownloaded;
    json["downloadsFailed"] = downloadsFailed;
    json["messagesSent"] = messagesSent;
    json["messagesReceived"] = messagesReceived;
    json["exitStatus"] = exitStatus;
    // Log text need not be valid UTF-8; replace what is not rather than fail.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace marlin_cli
