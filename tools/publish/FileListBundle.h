#pragma once
// Writes the file-list container the client reads with ResUpdate::ResourceFiles::Load: a ZIP
// archive from byte 0 (no prefix) holding the list as the one data asset "game.asset".
// Deterministic, like every bundle the publisher writes. Any single thread.

#include <filesystem>
#include <string>

#include "hotupdate/ResourceFiles.h"

namespace marlin_publish {

class FileListBundle {
public:
    // The container's bytes; false with *error on a libzip failure.
    static bool Build(const ResUpdate::ResourceFiles& list, std::string* out, std::string* error);
    // Builds and replaces `path` atomically.
    static bool Write(const std::filesystem::path& path, const ResUpdate::ResourceFiles& list, std::string* error);
};

}  // namespace marlin_publish
