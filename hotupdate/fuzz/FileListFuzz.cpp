// libFuzzer target: any bytes as the file list's JSON, and every name in it, as the server
// would send them; a malformed list is refused with a reason, a name is judged safe or not,
// never a crash. A name judged safe must stay below the data directory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "hotupdate/ResourceFiles.h"
#include "hotupdate/ServerFileName.h"

namespace {
std::string root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = (std::filesystem::temp_directory_path() / ("marlin-file-list-fuzz-" + std::to_string(::getpid())) / "").string();
    std::filesystem::create_directories(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (ResUpdate::ServerFileName::IsSafe(root, text, &why)) {
        const auto joined = std::filesystem::path(root + text).lexically_normal().string();
        if (!joined.starts_with(root)) std::abort();  // a safe name left the directory
    }
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    std::string error;
    if (auto list = ResUpdate::ResourceFiles::FromJson(json, &error)) {
        for (const auto& file : list->files) ResUpdate::ServerFileName::IsSafe(root, file.fileName, &why);
        // What was read writes back to the same entries.
        auto again = ResUpdate::ResourceFiles::FromJson(nlohmann::ordered_json::parse(list->ToJson()), &error);
        if (!again || again->files != list->files) std::abort();
    }
    return 0;
}
