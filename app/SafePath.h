#pragma once
// Resolves paths that come from outside the program (server file lists, script arguments)
// inside a root directory: absolute paths, drive letters and ".." components are refused, so
// such a path can never name a file outside its root. Purely lexical (symbolic links inside
// the root are trusted). Any thread.

#include <optional>
#include <string>
#include <string_view>

namespace GameCore {

class SafePath {
public:
    // root joined with the cleaned relative path ("/" separators, "." and empty components
    // dropped). nullopt for an empty, absolute or escaping path; `error` (if given) then says
    // why, naming the path.
    static std::optional<std::string> ResolveInside(std::string_view root, std::string_view relative,
                                                    std::string* error = nullptr);
    // The cleaned relative form alone ("a//b/./c" -> "a/b/c"), with the same checks.
    static std::optional<std::string> CleanRelative(std::string_view relative, std::string* error = nullptr);
};

}  // namespace GameCore
