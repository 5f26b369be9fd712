#pragma once
// The sample's update screen (its language table and template object) written as the screen
// bundle, for tests that open the real screen.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/publish/BundleWriter.h"

namespace marlin::testing {

inline std::string SampleUpdateScreenFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(MARLIN_SOURCE_DIR) / "samples/content/update" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes "<platformDir>/lz4/updatepanel.bundle"; false when it could not be written.
inline bool WriteUpdateScreenBundle(const std::filesystem::path& platformDir,
                                    const std::string& language = SampleUpdateScreenFile("Language.json"),
                                    const std::string& prefab = SampleUpdateScreenFile("UpdatePanel.prefab")) {
    marlin_publish::BundleWriter writer;
    if (!language.empty()) writer.Add("Language.json", language);
    if (!prefab.empty()) writer.Add("UpdatePanel.prefab", prefab);
    std::filesystem::create_directories(platformDir / "lz4");
    std::string error;
    return writer.WriteTo(platformDir / "lz4/updatepanel.bundle", nullptr, &error);
}

}  // namespace marlin::testing
