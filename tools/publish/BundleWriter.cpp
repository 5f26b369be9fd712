/*
 * Builds a bundle in memory and then puts it on disk in one step. The entries collected by Add go
 * through libzip into a memory source, which is read back as the archive bytes; the prefix is
 * computed from those bytes, so the archive has to be finished first. Both are joined and handed
 * to the atomic writer. Failures return false with a message, and guard objects release the libzip
 * handles on every early return.
 */
#include "tools/publish/BundleWriter.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Crc32.h"
#include "resources/ResConfig.h"

namespace marlin_publish {

namespace {

// 1980-01-01 00:00:00, the earliest DOS date: no build time leaks into the archive.
constexpr zip_uint16_t DOS_TIME = 0;
// A DOS date holds the years since 1980 from bit 9, the month from bit 5 and the day in the low
// bits, so this is 33. Month and day start at 1.
constexpr zip_uint16_t DOS_DATE = (0 << 9) | (1 << 5) | 1;
// A regular file with permissions rw-r--r--. ZIP keeps the Unix mode in the upper 16 bits of the
// external attributes, hence the shift where it is used.
constexpr zip_uint32_t UNIX_FILE_MODE = 0100644u;

struct ZipErrorGuard {
    zip_error_t error;
    ZipErrorGuard() { zip_error_init(&error); }
    ~ZipErrorGuard() { zip_error_fini(&error); }
};

// Drops one reference; the source itself goes away with the last one.
struct SourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceCloser>;

// Closes an archive without writing it, the right end for one that was abandoned halfway.
struct ArchiveDiscarder {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscarder>;

bool AddEntry(zip_t* za, const std::string& name, const std::string& bytes, std::string* error) {
    // The final 0 means libzip neither owns nor frees the bytes. It reads them when the archive is
    // closed, so the caller's string must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!src) {
        *error = std::string("cannot buffer entry ") + name + ": " + zip_strerror(za);
        return false;
    }
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add takes over the source only on success; after a failure it is still ours to
        // free.
        zip_source_free(src);
        *error = std::string("cannot add entry ") + name + ": " + zip_strerror(za);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_dostime(za, i, DOS_TIME, DOS_DATE, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, UNIX_FILE_MODE << 16) != 0) {
        *error = std::string("cannot set attributes of entry ") + name + ": " + zip_strerror(za);
        return false;
    }
    return true;
}

// Reads back what libzip wrote into the memory source.
bool ReadSource(zip_source_t* src, std::string* out, std::string* error) {
    // The source is closed before the result is judged, so a failed read does not leave it open. A
    // count of 0 is the end of the data, a negative one an error. *out is assigned only after a
    // complete read.
    if (zip_source_open(src) != 0) {
        *error = std::string("cannot reopen the archive: ") + zip_error_strerror(zip_source_error(src));
        return false;
    }
    std::string bytes;
    char buffer[64 * 1024];
    zip_int64_t n;
    while ((n = zip_source_read(src, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    zip_source_close(src);
    if (n < 0) {
        *error = "cannot read the archive back";
        return false;
    }
    *out = std::move(bytes);
    return true;
}

// Overwrites `bytes` bytes in place, lowest first, so the string must already reach that far. For
// example 300 in 4 bytes becomes 2c 01 00 00.
void PutLE(std::string& out, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

// Nothing is checked here. A name added twice fails later in BuildArchive, because zip_file_add
// refuses an existing name unless told to overwrite.
void BundleWriter::Add(std::string entryName, std::string bytes) {
    entries_.emplace_back(std::move(entryName), std::move(bytes));
}

bool BundleWriter::BuildArchive(std::string* out, std::string* error) const {
    if (entries_.empty()) {
        // libzip writes nothing for an empty archive; a bare end-of-central-directory record
        // is the valid empty ZIP.
        *out = std::string("PK\x05\x06", 4) + std::string(18, '\0');
        return true;
    }
    ZipErrorGuard ze;
    // Declared before the archive, so on an early return the archive is discarded first and our
    // reference is dropped after it.
    SourcePtr src(zip_source_buffer_create(nullptr, 0, 0, &ze.error));
    if (!src) {
        *error = std::string("cannot create an archive in memory: ") + zip_error_strerror(&ze.error);
        return false;
    }
    ArchivePtr za(zip_open_from_source(src.get(), ZIP_TRUNCATE, &ze.error));
    if (!za) {
        *error = std::string("cannot create an archive in memory: ") + zip_error_strerror(&ze.error);
        return false;
    }
    zip_source_keep(src.get());  // the archive takes one reference; we keep ours to read back
    for (const auto& [name, bytes] : entries_) {
        if (!AddEntry(za.get(), name, bytes, error)) return false;
    }
    // Compression happens here, when libzip pulls in the entry bytes. If it fails the archive
    // still exists, and its guard discards it.
    if (zip_close(za.get()) != 0) {
        *error = std::string("cannot finish the archive: ") + zip_strerror(za.get());
        return false;
    }
    za.release();  // zip_close freed it
    return ReadSource(src.get(), out, error);
}

// The fields fill bytes 0 to 19: magic at 0, version at 4, length at 8, checksum at 16. The string
// starts out as zeros, so the rest needs no writing.
std::string BundleWriter::BuildPrefix(const std::string& archive) {
    std::string prefix(ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH, '\0');
    std::memcpy(prefix.data(), MAGIC, sizeof MAGIC);
    PutLE(prefix, 4, FORMAT_VERSION, 4);
    PutLE(prefix, 8, archive.size(), 8);
    const uint32_t crc = engine::Crc32::Of(archive);
    PutLE(prefix, 16, crc, 4);
    return prefix;
}

// *bytesWritten is set only after the file is in place and may be null. A bundle without entries
// has a 22-byte archive and so makes a file of 128 + 22 = 150 bytes.
bool BundleWriter::WriteTo(const std::filesystem::path& path, uint64_t* bytesWritten, std::string* error) const {
    std::string archive;
    if (!BuildArchive(&archive, error)) return false;
    std::string file = BuildPrefix(archive) + archive;
    if (!WriteFileAtomically(path, file, error)) return false;
    if (bytesWritten) *bytesWritten = file.size();
    return true;
}

bool BundleWriter::WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    std::error_code ec;
    // Folders that already exist are not an error; ec is set only when one cannot be made.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::string what;
    // The returned error code converts to true on failure, so the body runs only when the write
    // went wrong.
    if (auto failure = engine::AtomicFileWriter::WriteFile(path, bytes, &what)) {
        *error = "cannot write " + path.string() + " (" + what + "): " + failure.message();
        return false;
    }
    return true;
}

}  // namespace marlin_publish

