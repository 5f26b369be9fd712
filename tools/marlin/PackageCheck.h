#pragma once
// Checks a package folder before `marlin run` starts the client on it: the platform folder,
// the settings file and the scripts must be where the client looks for them. Any thread.

#include <filesystem>
#include <string>
#include <vector>

namespace marlin_cli {

class PackageCheck {
public:
    // Empty when the package can run; otherwise one line per missing piece.
    static std::vector<std::string> Problems(const std::filesystem::path& package);
    // The layout the client expects, as a tree, for the error message.
    static const char* ExpectedLayout();
};

}  // namespace marlin_cli
