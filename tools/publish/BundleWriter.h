#pragma once
// Writes one bundle file: a 128-byte prefix, then a ZIP archive (deflate) with one entry per
// asset. Output is deterministic: entries in the order added, fixed timestamps and attributes,
// so unchanged content republishes to identical bytes. Any single thread.
//
// Prefix layout (little-endian; readers skip it): "MRLN", format version (u32), archive length
// in bytes (u64), CRC-32 of the archive bytes (u32), zeros to byte 128.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace marlin_publish {

class BundleWriter {
public:
    static constexpr uint32_t FORMAT_VERSION = 1;
    static constexpr char MAGIC[4] = {'M', 'R', 'L', 'N'};

    // `entryName` is the asset's name plus its source extension ("UI-DefaultGray.prefab").
    void Add(std::string entryName, std::string bytes);
    size_t EntryCount() const { return entries_.size(); }

    // The archive part alone; false with *error on a libzip failure.
    bool BuildArchive(std::string* out, std::string* error) const;
    // Prefix + archive.
    static std::string BuildPrefix(const std::string& archive);
    // Writes prefix + archive to `path` through a temporary file in the same folder, renamed
    // over the target only once complete. False with *error otherwise; *bytesWritten gets the
    // file size.
    bool WriteTo(const std::filesystem::path& path, uint64_t* bytesWritten, std::string* error) const;

    // Atomic replace of `path` with `bytes` through engine::AtomicFileWriter; creates the
    // missing parent directories. False with `error` set on failure.
    static bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error);

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace marlin_publish
