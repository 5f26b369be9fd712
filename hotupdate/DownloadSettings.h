#pragma once
// The hot update's deployment settings, read from the same packaged "Resources/deploy.json" as
// the other deployment values (README "Deployment settings"):
//   "backgroundDownloadBytesPerSecond"  optional positive whole number: the cap on the
//                                       background download (after the first package), shared
//                                       by its running transfers; absent = no cap. Values below
//                                       MIN_BACKGROUND_BYTES_PER_SECOND are raised to it.
// A malformed value leaves the setting off with a warning naming only the key. Main thread
// (start-up); the value is read on the main thread when downloads are queued.

#include <cstdint>

#include "platform/engine/Value.h"

namespace ResUpdate {

class DownloadSettings {
public:
    static constexpr const char* BACKGROUND_RATE_KEY = "backgroundDownloadBytesPerSecond";
    // Below this, three transfers sharing the cap would wait long enough between their 1 KiB
    // chunks to come near the downloads' 30 s stall bound.
    static constexpr int64_t MIN_BACKGROUND_BYTES_PER_SECOND = 4096;

    // Applies the decoded deployment document (start-up reads the file once); true when it was a
    // JSON object, otherwise the settings are off (the general reader warns about the file).
    static bool Apply(const engine::Value& document);
    // Back to nothing set.
    static void Clear() { backgroundBytesPerSecond_ = 0; }

    // Bytes per second for the background download; 0 = no cap.
    static int64_t BackgroundBytesPerSecond() { return backgroundBytesPerSecond_; }
    static void SetBackgroundBytesPerSecond(int64_t bytesPerSecond) {
        backgroundBytesPerSecond_ = bytesPerSecond > 0 ? bytesPerSecond : 0;
    }

private:
    static inline int64_t backgroundBytesPerSecond_ = 0;
};

}  // namespace ResUpdate
