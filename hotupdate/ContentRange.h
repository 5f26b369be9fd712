#pragma once
// The byte range a partial (206) response says it carries: "bytes first-last/total".
// Stateless; any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ResUpdate {

struct ContentRange {
    int64_t first = 0;
    int64_t last = 0;
    int64_t total = 0;

    // nullopt unless the text is exactly "bytes first-last/total" with first <= last < total
    // (an unknown total, "*", is refused too: the download needs it).
    static std::optional<ContentRange> Parse(std::string_view text);
};

}  // namespace ResUpdate
