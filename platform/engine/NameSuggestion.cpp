/*
 * Finds a likely intended name for a mistyped one in two independent ways. When the known names
 * can be listed, Nearest scores each by EditDistance and keeps the closest if it is within a
 * limit. When they can only be queried, OneEditAway generates altered spellings and asks the
 * caller's predicate about each. Both report failure as an empty string, which Phrase turns into
 * no text, so their results can be passed to it unchecked.
 */
#include "platform/engine/NameSuggestion.h"

#include <algorithm>

namespace engine {

namespace {

// Only these 64 characters are tried when changing or adding, so a missing '.' is never supplied.
constexpr std::string_view NAME_CHARACTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

// Every string one edit away from `name`, handed to `visit` until it returns true.
bool VisitOneEditAway(const std::string& name, const std::function<bool(const std::string&)>& visit) {
    // The first accepted spelling wins, so order matters: at each position a drop, then a swap,
    // then changes, and additions only after all positions. If nothing is accepted, "cat" costs 3
    // + 2 + 189 + 256 = 450 calls, so `visit` should be cheap.
    for (size_t i = 0; i < name.size(); ++i) {
        std::string dropped = name;
        dropped.erase(i, 1);
        if (visit(dropped)) return true;
        if (i + 1 < name.size()) {
            std::string swapped = name;
            std::swap(swapped[i], swapped[i + 1]);
            if (visit(swapped)) return true;
        }
        for (char c : NAME_CHARACTERS) {
            if (c == name[i]) continue;
            std::string changed = name;
            changed[i] = c;
            if (visit(changed)) return true;
        }
    }
    // Runs to i == size so that a character can also be appended; an empty name gets its only
    // candidates here.
    for (size_t i = 0; i <= name.size(); ++i) {
        for (char c : NAME_CHARACTERS) {
            std::string added = name;
            added.insert(added.begin() + static_cast<std::ptrdiff_t>(i), c);
            if (visit(added)) return true;
        }
    }
    return false;
}

}  // namespace

size_t NameSuggestion::EditDistance(std::string_view a, std::string_view b) {
    // One row is enough: after pass i, row[j] is the distance from the first i characters of `a`
    // to the first j of `b`. Swapped neighbours cost 2 here ("ab" to "ba"), though OneEditAway
    // treats them as one edit.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before the overwrite, because the next column needs the previous row's value
            // as its diagonal.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string NameSuggestion::Nearest(std::string_view name, const std::vector<std::string>& candidates) {
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        size_t distance = EditDistance(name, candidate);
        // "Tra" is 6 edits from "Transform" but is scored 1, which brings it within the limit. The
        // empty name is excluded because it is a prefix of everything.
        if (!name.empty() && candidate.starts_with(name)) distance = std::min<size_t>(distance, 1);
        // The strict comparison keeps the earlier candidate on a tie, so the order of the list
        // decides.
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Half the name's length, but at least 2: a 3-letter name allows 2 edits, a 9-letter name 4.
    const size_t limit = std::max<size_t>(2, name.size() / 2);
    return !best.empty() && bestDistance <= limit ? best : std::string();
}

std::string NameSuggestion::OneEditAway(std::string_view name, const std::function<bool(const std::string&)>& known) {
    std::string found;
    VisitOneEditAway(std::string(name), [&](const std::string& candidate) {
        if (!known(candidate)) return false;
        found = candidate;
        return true;
    });
    return found;
}

std::string NameSuggestion::Phrase(const std::string& suggestion) {
    return suggestion.empty() ? std::string() : " Did you mean '" + suggestion + "'?";
}

}  // namespace engine
