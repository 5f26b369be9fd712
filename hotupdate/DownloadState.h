#pragma once
// Where one pooled downloader stands: pooled, configured, an attempt running, or ended.

#include <cstdint>

namespace ResUpdate {

enum class DownloadState : int32_t {
    None = 0,      // pooled, after Reset
    Init = 1,      // configured, not started (also between a failed attempt and its retry)
    Loading = 2,   // an attempt is running
    Finished = 3,  // ended; isSuccess says how
};

}  // namespace ResUpdate
