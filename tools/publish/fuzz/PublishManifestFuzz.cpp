// libFuzzer target: any text as publish.json is read against a small content folder; every
// fault becomes a listed error or warning, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/publish/PublishManifest.h"

namespace {
std::filesystem::path contentDir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contentDir = std::filesystem::temp_directory_path() / ("marlin-publish-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(contentDir / "ui");
    std::ofstream(contentDir / "a.txt") << "alpha";
    std::ofstream(contentDir / "ui" / "Panel.prefab") << R"({"name":"Panel"})";
    std::ofstream(contentDir / "ui" / "Main.lua") << "return 1";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto manifestPath = contentDir / "publish.json";
    std::ofstream(manifestPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                           static_cast<std::streamsize>(size));
    marlin_publish::Diagnostics diag;
    marlin_publish::PublishManifest::Load(contentDir, manifestPath, diag);
    return 0;
}
