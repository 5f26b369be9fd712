/*
 * Checks a relative path and rebuilds it component by component, then optionally joins it to a
 * root. ResolveInside relies on CleanRelative for every refusal and adds none of its own; the root
 * is used as given.
 */
#include "app/SafePath.h"

#include <cctype>

namespace GameCore {

namespace {
std::nullopt_t Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

bool LooksAbsolute(std::string_view p) {
    if (!p.empty() && (p[0] == '/' || p[0] == '\\')) return true;
    // A letter and a colon are enough, so "C:x" is refused as well as "C:/x".
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}
}  // namespace

std::optional<std::string> SafePath::CleanRelative(std::string_view relative, std::string* error) {
    std::string quoted;
    quoted.append(1, '"').append(relative).append(1, '"');
    if (relative.empty()) return Fail(error, "empty path");
    if (relative.find('\0') != std::string_view::npos)
        return Fail(error, "path contains a NUL character: " + quoted);
    if (LooksAbsolute(relative)) return Fail(error, "absolute path not allowed: " + quoted);
    std::string clean;
    size_t pos = 0;
    // The bound includes size() so that the text after the last separator is handled too. For "a/"
    // the second pass starts at 2, finds an empty part, drops it and moves pos to 3, which ends
    // the loop with "a".
    while (pos <= relative.size()) {
        size_t end = relative.find_first_of("/\\", pos);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(pos, end - pos);
        if (part == "..") return Fail(error, "path leaves its root (\"..\"): " + quoted);
        if (!part.empty() && part != ".") {
            if (!clean.empty()) clean.push_back('/');
            clean.append(part);
        }
        pos = end + 1;
    }
    if (clean.empty()) return Fail(error, "path names no file: " + quoted);
    return clean;
}

std::optional<std::string> SafePath::ResolveInside(std::string_view root, std::string_view relative,
                                                   std::string* error) {
    auto clean = CleanRelative(relative, error);
    if (!clean) return std::nullopt;
    std::string out(root);
    // Adds a separator only where one is missing: "data" and "data/" both give "data/a". An empty
    // root gets none, since a leading slash would make the result absolute.
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out.push_back('/');
    return out + *clean;
}

}  // namespace GameCore
