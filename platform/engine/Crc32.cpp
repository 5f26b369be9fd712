/*
 * Computes CRC-32 checksums through zlib, over memory or over the tail of a file. OfFile feeds
 * each block it reads to Update, so the running value carries from block to block, and Table
 * copies zlib's own table once into a fixed-width array.
 */
#include "platform/engine/Crc32.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Large enough that the per-read system call is noise next to the checksum itself.
constexpr size_t kReadBlock = 256 * 1024;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string ReadFailure(const std::string& path, int err) {
    return "cannot read " + path + ": " + std::strerror(err);
}

}  // namespace

uint32_t Crc32::Update(uint32_t crc, const void* data, size_t size) {
    // crc32_z takes a size_t length, so no 4 GiB splitting is needed.
    return static_cast<uint32_t>(crc32_z(crc, static_cast<const Bytef*>(data), size));
}

bool Crc32::OfFile(const std::string& path, uint64_t offset, uint32_t* crc, std::string* error) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        *error = ReadFailure(path, errno);
        return false;
    }
    // Left uninitialised on purpose: pread fills the block, and only the first `got` bytes are
    // used.
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kReadBlock);
    auto position = static_cast<off_t>(offset);
    uint32_t value = 0;
    for (;;) {
        // A short read is not an error. Starting at 100, a read of 50 bytes moves position to 150
        // and the loop goes on from there.
        ssize_t got = ::pread(fd.get(), buffer.get(), kReadBlock, position);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = ReadFailure(path, errno);
            return false;
        }
        // Zero means end of file, so an offset at or past the end succeeds with CRC 0.
        if (got == 0) break;
        value = Update(value, buffer.get(), static_cast<size_t>(got));
        position += got;
    }
    *crc = value;
    return true;
}

const std::array<uint32_t, 256>& Crc32::Table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> copy{};
        const z_crc_t* zlibTable = get_crc_table();
        for (size_t i = 0; i < copy.size(); ++i) copy[i] = static_cast<uint32_t>(zlibTable[i]);
        return copy;
    }();
    return table;
}

}  // namespace engine
