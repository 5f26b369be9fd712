/*
 * Turns the figures of a load run into text: a progress line, the closing table and a JSON
 * document. Memory per client and processor time per thousand messages are worked out on demand
 * from the stored figures, so the table and the JSON rest on the same sums. Times stay in seconds
 * inside the summary, and round trips are scaled to milliseconds only when written. Nothing here
 * changes the summary, so it can be told in the middle of a run as well as at its end.
 */
#include "tools/load/LoadSummary.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace marlin_tools {
namespace {

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    return text;
}

// An empty histogram gives zeros for its times, so a reader needs the count to tell "nothing
// measured" from "very fast".
nlohmann::json PercentilesJson(const RoundTripHistogram& h) {
    return {{"count", h.Count()},
            {"p50Ms", h.Percentile(0.50) * 1e3},
            {"p90Ms", h.Percentile(0.90) * 1e3},
            {"p99Ms", h.Percentile(0.99) * 1e3},
            {"maxMs", h.Max() * 1e3}};
}

// The column widths repeat those of the heading row in Table; change them together.
std::string PercentilesRow(const char* name, const RoundTripHistogram& h) {
    char row[200];
    std::snprintf(row, sizeof row, "  %-10s %10llu %11s %11s %11s %11s\n", name, static_cast<unsigned long long>(h.Count()),
                  Milliseconds(h.Percentile(0.50)).c_str(), Milliseconds(h.Percentile(0.90)).c_str(),
                  Milliseconds(h.Percentile(0.99)).c_str(), Milliseconds(h.Max()).c_str());
    return row;
}

}  // namespace

// Divides by the bots really started, so a run cut short in its ramp is not spread over clients
// that never ran. Growth of 10 MiB over 20 bots gives 524,288 bytes each. The sizes are signed: a
// resident set that shrank gives a negative figure.
int64_t LoadSummary::MemoryPerClientBytes() const {
    if (started <= 0) return 0;
    return (rssEndBytes - rssBeforeBytes) / started;
}

double LoadSummary::CpuPerThousandMessages() const {
    const uint64_t messages = totals.sent + totals.received;
    return messages == 0 ? 0 : cpuSeconds * 1000.0 / static_cast<double>(messages);
}

std::string LoadSummary::ProgressText() const {
    uint64_t errorCount = 0;
    for (const auto& [kind, count] : totals.errors) errorCount += count;
    char line[256];
    // The p99 comes from the ramp's histogram until the ramp is over, since the other one is still
    // empty then. snprintf cuts a line that outgrows the buffer instead of writing past it.
    std::snprintf(line, sizeof line, "%6.1f s  clients %d/%d  connected %d  failed %d  sent %llu  received %llu  p99 %s  errors %llu",
                  seconds, started, clients, connected, failed, static_cast<unsigned long long>(totals.sent),
                  static_cast<unsigned long long>(totals.received), Milliseconds((totals.rampOver ? totals.replies : totals.rampReplies).Percentile(0.99)).c_str(),
                  static_cast<unsigned long long>(errorCount));
    return line;
}

std::string LoadSummary::Table() const {
    std::string out;
    char row[200];
    std::snprintf(row, sizeof row, "load run: %d clients, %.1f s%s\n", clients, seconds,
                  timedOut ? " (timed out)" : interrupted ? " (interrupted)" : "");
    out += row;
    std::snprintf(row, sizeof row, "  connected  %d (peak %d)\n  failed     %d\n", connected, peakConnected, failed);
    out += row;
    std::snprintf(row, sizeof row, "  sent       %llu\n  received   %llu\n", static_cast<unsigned long long>(totals.sent),
                  static_cast<unsigned long long>(totals.received));
    out += row;
    std::snprintf(row, sizeof row, "  %-10s %10s %11s %11s %11s %11s\n", "round trip", "count", "p50", "p90", "p99", "max");
    out += row;
    out += PercentilesRow("request", totals.replies);
    out += PercentilesRow("heartbeat", totals.heartbeats);
    // Left out when nothing was timed during the ramp, for example with a single client that
    // starts and is past the ramp in the first frame.
    if (totals.rampReplies.Count() + totals.rampHeartbeats.Count() > 0) {
        out += "  during the ramp:\n";
        out += PercentilesRow("request", totals.rampReplies);
        out += PercentilesRow("heartbeat", totals.rampHeartbeats);
    }
    if (totals.errors.empty()) {
        out += "  errors     none\n";
    } else {
        out += "  errors\n";
        // The map is ordered, so the kinds come out alphabetically and two runs are easy to
        // compare.
        for (const auto& [kind, count] : totals.errors) {
            std::snprintf(row, sizeof row, "    %-20s %llu\n", kind.c_str(), static_cast<unsigned long long>(count));
            out += row;
        }
    }
    std::snprintf(row, sizeof row, "  memory     %.1f KiB per client (resident set growth / clients)\n",
                  static_cast<double>(MemoryPerClientBytes()) / 1024.0);
    out += row;
    std::snprintf(row, sizeof row, "  cpu        %.2f s in all, %.2f ms per 1,000 messages, %d cores\n", cpuSeconds,
                  CpuPerThousandMessages() * 1e3, cores);
    out += row;
    return out;
}

std::string LoadSummary::Json() const {
    // Made an object explicitly: a default json value is null, and a run without errors would then
    // write null instead of {}.
    nlohmann::json errors = nlohmann::json::object();
    for (const auto& [kind, count] : totals.errors) errors[kind] = count;
    // Unlike Table, the ramp's figures are written even when empty, so the set of top-level keys
    // is the same for each run.
    const nlohmann::json document = {
        {"clients", clients},
        {"started", started},
        {"connected", connected},
        {"peakConnected", peakConnected},
        {"failed", failed},
        {"seconds", seconds},
        {"timedOut", timedOut},
        {"interrupted", interrupted},
        {"sent", totals.sent},
        {"received", totals.received},
        {"roundTrip", PercentilesJson(totals.replies)},
        {"heartbeat", PercentilesJson(totals.heartbeats)},
        {"rampRoundTrip", PercentilesJson(totals.rampReplies)},
        {"rampHeartbeat", PercentilesJson(totals.rampHeartbeats)},
        {"errors", errors},
        {"rssBeforeBytes", rssBeforeBytes},
        {"rssEndBytes", rssEndBytes},
        {"memoryPerClientBytes", MemoryPerClientBytes()},
        {"cpuSeconds", cpuSeconds},
        {"cpuMsPerThousandMessages", CpuPerThousandMessages() * 1e3},
        {"cores", cores},
    };
    return document.dump(2) + "\n";
}

}  // namespace marlin_tools
