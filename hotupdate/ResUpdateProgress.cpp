/*
 * Computes the share of bytes done, 25 of 100 giving 0.25, and clears the counters.
 */
#include "hotupdate/ResUpdateProgress.h"

namespace ResUpdate {

float ResUpdateProgress::Progress() const {
    if (TotalSize == 0) return 0.0f;
    // Divided as double, because float cannot hold large byte counts exactly.
    return static_cast<float>(static_cast<double>(Size) / static_cast<double>(TotalSize));
}

void ResUpdateProgress::Reset() {
    SuccessNum = 0;
    FailedNum = 0;
    TotalNum = 0;
    Size = 0;
    TotalSize = 0;
}

}  // namespace ResUpdate
