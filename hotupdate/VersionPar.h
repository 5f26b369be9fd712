#pragma once
// The result of a successful resource update: the new resource version and the server's
// "sdkLodingUrl" (absent when the server sent none). A plain value; any thread.

#include <optional>
#include <string>

namespace ResUpdate {

struct VersionPar {
    std::string version;
    std::optional<std::string> sdkLodingUrl;
};

}  // namespace ResUpdate
