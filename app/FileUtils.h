#pragma once
// General-purpose file operations that let failures propagate as exceptions
// (std::filesystem::filesystem_error or std::system_error, both std::system_error). Every file
// write goes to a temporary sibling "<name>.tmp-XXXXXX" that is flushed to disk and renamed over
// the target, so a crash mid-write never leaves a half-written file. Any thread.

#include <span>
#include <string>
#include <string_view>

namespace GameCore {

class FileUtils {
public:
    // Creates the destination's directory and copies over any existing destination.
    static void CopyFile(const std::string& in, const std::string& out);
    // Creates the directory (and its parents) if missing.
    static void CreateDirectory(const std::string& path);
    // Creates the directory and replaces the whole file.
    static void WriteAllText(const std::string& path, std::string_view text);
    static void WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
    static void WriteAllBytes(const std::string& path, std::string_view bytes);
    // Creates the destination's directory and moves the file over any existing destination.
    static void MoveFile(const std::string& in, const std::string& out);
    // Nothing if `from` is missing; otherwise `to` is deleted, recreated and filled with copies
    // of every file and subdirectory of `from`.
    static void CopyDir(const std::string& from, const std::string& to);
    // Deletes the file if it exists.
    static void Delete(const std::string& path);
    // Removes, in `root` and every folder below it, the temporaries that writes cut short (a
    // crash, a kill) left behind, and returns how many. Nothing else is touched (resumable
    // downloads' ".tmp" files stay). Only at start-up, before anything writes there; never
    // throws (unreadable folders are skipped).
    static int RemoveStaleTemporariesBelow(const std::string& root);

private:
    static void CreateParentDirectory(const std::string& path);
};

}  // namespace GameCore
