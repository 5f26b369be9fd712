#pragma once
// How a downloader writes its file: fresh, or resumed into the ".tmp" partial file and moved
// into place after the size and digest checks.

#include <cstdint>

namespace ResUpdate {

enum class DownLoadType : int32_t {
    NewFile = 0,
    CacheResumeFile = 1,
};

}  // namespace ResUpdate
