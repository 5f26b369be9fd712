#pragma once
// The result of a successful resource update: the new resource version and the SDK loading URL.
// Temporary declaration, replaced by the flow work (version and file lists).

#include <optional>
#include <string>

namespace ResUpdate {

class VersionPar {
public:
    std::string version;
    std::optional<std::string> sdkLodingUrl;
};

}  // namespace ResUpdate
