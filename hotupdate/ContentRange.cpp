/*
 * Turns range text such as "bytes 0-99/1000" into first 0, last 99 and total 1000 by cutting one
 * number after another off the front of a view; any deviation refuses the whole text.
 */
#include "hotupdate/ContentRange.h"

#include <charconv>

namespace ResUpdate {

namespace {

// A decimal number running to `end` or to the delimiter; advances `text` past it.
bool TakeNumber(std::string_view& text, char delimiter, int64_t* value) {
    size_t stop = delimiter ? text.find(delimiter) : text.size();
    if (stop == std::string_view::npos || stop == 0) return false;
    std::string_view digits = text.substr(0, stop);
    // from_chars accepts a minus sign for a signed type, so digits are checked first: "0--5/10"
    // fails at "-5". A number too large for int64_t passes here and fails in from_chars.
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    text.remove_prefix(delimiter ? stop + 1 : stop);
    return true;
}

}  // namespace

std::optional<ContentRange> ContentRange::Parse(std::string_view text) {
    constexpr std::string_view prefix = "bytes ";
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    text.remove_prefix(prefix.size());
    ContentRange range;
    if (!TakeNumber(text, '-', &range.first) || !TakeNumber(text, '/', &range.last) ||
        !TakeNumber(text, '\0', &range.total))
        return std::nullopt;
    if (range.first > range.last || range.last >= range.total) return std::nullopt;
    return range;
}

}  // namespace ResUpdate
