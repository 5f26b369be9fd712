#pragma once
// The process's limit on open files: commands that hold many connections at once (game-server,
// load) raise the soft limit to the hard one before they start. Main thread, at start-up.

#include <cstdint>

namespace marlin_cli {

class OpenFileLimit {
public:
    // Raises the soft limit to the hard limit; returns the soft limit now in force (0 when it
    // cannot be read).
    static uint64_t RaiseToHardLimit();
};

}  // namespace marlin_cli
