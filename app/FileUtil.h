#pragma once
// File operations of the hot update. Failures never propagate: they become null / false /
// empty results, with a warning written only while BaseLogger::isDebug is set. Called from
// downloader threads and the main thread alike; every function is reentrant.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Routine.h"

namespace ResUpdate {

class FileUtil {
public:
    // Opens for reading and writing at position 0, creating the file (and its directory) if
    // missing, never truncating. Null on failure.
    static std::unique_ptr<std::fstream> ForceOpenFileStream(const std::string& path);
    // Opens an existing file for reading. Null on failure.
    static std::unique_ptr<std::ifstream> OpenFileStream(const std::string& path);
    // The whole file, or "" when it is missing or unreadable.
    static std::string LoadTextFile(const std::string& path);
    // Replaces the file with exactly `content` (UTF-8, no byte-order mark), through a temporary
    // file renamed into place; on failure the old file stays as it was.
    static void SaveTextFile(const std::string& path, std::string_view content);
    static void CreateDirectory(const std::string& path);
    // From the last "." inclusive, or "".
    static std::string GetFileSuffix(std::string_view name);
    // Before the last ".", or the whole name.
    static std::string GetFilePathWithoutSuffix(std::string_view name);
    // Nothing if the source is missing; otherwise moves it over the destination (replacing it
    // atomically). True when the file was moved.
    static bool MoveFile(const std::string& source, const std::string& destination);
    // False if the file is missing or cannot be deleted.
    static bool DeleteFile(const std::string& path);
    // A routine (main thread): a source inside the Android package ("jar:") is fetched with a web
    // request and written to the destination, or on failure "CopyFile Error: " + the request's
    // error is logged and nothing written; any other source is copied directly, and an existing
    // destination ends the routine with an exception (logged by the routine runner).
    static engine::Routine CopyFile(std::string source, std::string destination);
    // The file's length, or 0 when it is missing or unreadable.
    static int64_t GetFileBytesSize(const std::string& path);
    // Every file below `root`, recursively, as full paths; empty when `root` is missing.
    static std::vector<std::string> GetAllFiles(const std::string& root);
};

}  // namespace ResUpdate
