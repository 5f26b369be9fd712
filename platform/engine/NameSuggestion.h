#pragma once
// "Did you mean 'x'?" for a mistyped name: the nearest known name by edit distance, offered
// only when it is close, so a wild guess is never suggested. Shared by the command line and the
// publisher's content checks. Any thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NameSuggestion {
public:
    // The nearest of `candidates` to `name`, or empty when none is close. A prefix of a
    // candidate counts as a near miss.
    static std::string Nearest(std::string_view name, const std::vector<std::string>& candidates);
    // For name sets that can be asked about but not listed: the first name one edit away from
    // `name` (a letter or digit dropped, added, changed, or two neighbours swapped) for which
    // `known` says yes; empty when none.
    static std::string OneEditAway(std::string_view name, const std::function<bool(const std::string&)>& known);
    // " Did you mean 'x'?" for a non-empty suggestion, else "".
    static std::string Phrase(const std::string& suggestion);
    static size_t EditDistance(std::string_view a, std::string_view b);
};

}  // namespace engine
