#pragma once
// The check every name from a server list passes before the update writes or deletes anything
// by it: a clean relative "/"-separated path (no absolute path, drive letter, "..", "." or empty
// part, no backslash, NUL or other control character) that also resolves, following any
// symbolic links already on disk, to a place inside the data directory. Any thread.

#include <string>
#include <string_view>

namespace ResUpdate {

class ServerFileName {
public:
    // True when `name` may be used below `root`; otherwise false with *why naming the fault.
    static bool IsSafe(std::string_view root, std::string_view name, std::string* why);
};

}  // namespace ResUpdate
