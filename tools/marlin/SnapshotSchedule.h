#pragma once
// `marlin run --snapshot FRAME:FILE.png`: pictures of the UI written at the end of the given
// frames. A picture that cannot be written is reported on stderr and counted as an error of
// the run. Main thread only.

#include <cstdint>
#include <functional>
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
    // "FRAME:FILE" with FRAME >= 1; nullopt with a reason for bad text (naming the expected
    // form with `fileForm`, as --dump shares the form).
    static std::optional<SnapshotRequest> Parse(const std::string& text, std::string* error,
                                                const char* fileForm = "FILE.png");
    void Add(SnapshotRequest request) { requests_.push_back(std::move(request)); }
    const std::vector<SnapshotRequest>& requests() const { return requests_; }
    // Installs an end-of-frame hook that writes each picture on its frame.
    void Install() const;

    // Writes `file`; false with the reason in *error.
    using Writer = std::function<bool(const std::string& file, std::string* error)>;
    // Installs an end-of-frame hook that writes each request on its frame, logging
    // "<label>: frame N written to FILE", or the failure as an error of the run.
    static void InstallWriter(std::vector<SnapshotRequest> requests, std::string label, Writer write);

private:
    std::vector<SnapshotRequest> requests_;
};

}  // namespace marlin_cli
