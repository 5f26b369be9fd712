#pragma once
// `marlin run --snapshot FRAME:FILE.png`: pictures of the UI written at the end of the given
// frames. A picture that cannot be written is reported on stderr and counted as an error of
// the run. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marlin_cli {

struct SnapshotRequest {
    int64_t frame = 0;
    std::string file;
};

class SnapshotSchedule {
public:
    // "FRAME:FILE" with FRAME >= 1; nullopt with a reason for bad text.
    static std::optional<SnapshotRequest> Parse(const std::string& text, std::string* error);
    void Add(SnapshotRequest request) { requests_.push_back(std::move(request)); }
    const std::vector<SnapshotRequest>& requests() const { return requests_; }
    // Installs an end-of-frame hook that writes each picture on its frame.
    void Install() const;

private:
    std::vector<SnapshotRequest> requests_;
};

}  // namespace marlin_cli
