#pragma once
// `marlin run --dump FRAME:FILE.json`: the live object tree written at the end of the given
// frames. A dump that cannot be written is logged as an error of the run. Main thread only.

#include <string>
#include <vector>

#include "tools/marlin/SnapshotSchedule.h"

namespace marlin_cli {

class DumpSchedule {
public:
    // "FRAME:FILE" as --snapshot takes it; false with a reason for bad text.
    bool Add(const std::string& text, std::string* error);
    const std::vector<SnapshotRequest>& requests() const { return requests_; }
    // Installs an end-of-frame hook that writes each dump on its frame.
    void Install() const;

private:
    std::vector<SnapshotRequest> requests_;
};

}  // namespace marlin_cli
