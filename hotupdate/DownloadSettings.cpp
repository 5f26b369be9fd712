/*
 * Turns one key of the deployment document into the process-wide background cap, clearing the old
 * value first so that it cannot outlive a new document.
 */
#include "hotupdate/DownloadSettings.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"

namespace ResUpdate {

namespace {
// The largest cap taken: beyond it no network is slowed anyway (and the share stays exact).
constexpr double MAX_BYTES_PER_SECOND = 1e15;
}  // namespace

bool DownloadSettings::Apply(const engine::Value& document) {
    Clear();
    if (!document.IsObject()) return false;
    const engine::Value* value = document.AsObject().Find(BACKGROUND_RATE_KEY);
    if (!value) return true;
    // The -1 sends a value of another type into the same range failure as a bad number.
    const double number = value->IsNumber() ? value->AsDouble() : -1;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too; 2.5 fails the floor test.
    if (!(number >= 1 && number <= MAX_BYTES_PER_SECOND) || number != std::floor(number)) {
        engine::Debug::LogWarning(std::string("[Deploy] ") + BACKGROUND_RATE_KEY +
                                  " must be a positive whole number; the background download is not capped");
        return true;
    }
    backgroundBytesPerSecond_ = static_cast<int64_t>(number);
    if (backgroundBytesPerSecond_ < MIN_BACKGROUND_BYTES_PER_SECOND) {
        engine::Debug::LogWarning(std::string("[Deploy] ") + BACKGROUND_RATE_KEY + " is raised to its least value, " +
                                  std::to_string(MIN_BACKGROUND_BYTES_PER_SECOND));
        backgroundBytesPerSecond_ = MIN_BACKGROUND_BYTES_PER_SECOND;
    }
    return true;
}

}  // namespace ResUpdate
