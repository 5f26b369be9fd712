#include "app/XXHash64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

inline uint64_t ReadWord(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// Steps 2-5 shared by Compute and ComputeBlock: the word chain, the 1-3 byte tail, the
// length and the final mix. A 4-7 byte tail does not enter the digest (only the length does).
inline uint64_t Chain(const uint8_t* p, size_t length, uint64_t h) {
    const uint8_t* end = p + length;
    while (end - p >= 8) {
        uint64_t k = XXHash64::Rotl(ReadWord(p) * XXHash64::Prime2, 31) * XXHash64::Prime1;
        h = XXHash64::Rotl(h ^ k, 27) * XXHash64::Prime1 + XXHash64::Prime4;
        p += 8;
    }
    size_t tail = static_cast<size_t>(end - p);
    if (tail >= 1 && tail <= 3) {
        uint64_t t = p[0];
        if (tail >= 2) t |= static_cast<uint64_t>(p[1]) << 8;
        if (tail == 3) t |= static_cast<uint64_t>(p[2]) << 16;
        h ^= t * XXHash64::Prime3;
    }
    h ^= static_cast<uint64_t>(static_cast<int64_t>(length));
    h ^= h >> 33;
    h *= XXHash64::Prime2;
    h ^= h >> 29;
    h *= XXHash64::Prime3;
    h ^= h >> 32;
    return h;
}

// Closes the descriptor on every path out of ComputeFile.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

uint64_t XXHash64::Compute(std::span<const uint8_t> bytes, uint64_t seed) {
    return Chain(bytes.data(), bytes.size(), seed + Prime5);
}

uint64_t XXHash64::Compute(std::string_view bytes, uint64_t seed) {
    return Chain(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), seed + Prime5);
}

uint64_t XXHash64::ComputeBlock(std::span<const uint8_t> bytes, size_t offset, size_t length, uint64_t seed) {
    if (offset > bytes.size() || length > bytes.size() - offset) return 0;
    return Chain(bytes.data() + offset, length, seed);
}

uint64_t XXHash64::ComputeFile(const std::string& path, size_t bufferSize) {
    if (path.empty()) return 0;
    FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return 0;
        throw std::system_error(errno, std::generic_category(), "open " + path);
    }
    struct stat info {};
    if (::fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) return 0;  // not a file
    if (bufferSize == 0) bufferSize = 1;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bufferSize]);
    // Blocks are filled completely before hashing (short reads only at the end), so the digest
    // depends on the file's bytes and the buffer size alone.
    uint64_t seed = 0;
    bool atEnd = false;
    while (!atEnd) {
        size_t filled = 0;
        while (filled < bufferSize) {
            ssize_t n = ::read(file.fd, buffer.get() + filled, bufferSize - filled);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), "read " + path);
            }
            if (n == 0) {
                atEnd = true;
                break;
            }
            filled += static_cast<size_t>(n);
        }
        if (filled > 0) seed = Chain(buffer.get(), filled, seed);
    }
    return seed;
}

std::string XXHash64::ToHex(uint64_t hash) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[static_cast<size_t>(i)] = kDigits[hash & 0xF];
        hash >>= 4;
    }
    return out;
}
