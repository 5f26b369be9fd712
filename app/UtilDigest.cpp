/*
 * Produces MD5, XXHash64 and Base64 text for strings and files. The MD5 functions share the Md5
 * wrapper over OpenSSL, used in a fixed order: construct, Update as often as needed, then FinalHex
 * once. md5file and md5bytes rethrow failures under their own prefix, while md5 and MD5Encrypt let
 * them through as they are.
 */
#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "app/Util.h"
#include "app/XXHash64.h"

namespace GameLogic {

namespace {

// For md5file this is merely the read size and does not affect the result. For hash64file it is
// part of the chained digest, so changing it changes the digests.
constexpr size_t kFileBlock = 65536;  // the block size every file digest of the update uses

struct MdContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextDeleter>;

// High half first: the byte 0x3C becomes "3c". The bytes must be unsigned, or values from 0x80 up
// could give a negative index.
std::string ToLowerHex(const unsigned char* bytes, size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 0xF];
    }
    return out;
}

// Incremental MD5; every failure throws std::runtime_error naming the failed step.
class Md5 {
public:
    // If initialization fails, the finished ctx_ member is still destroyed during the throw, so
    // the context is freed.
    Md5() : ctx_(EVP_MD_CTX_new()) {
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1)
            throw std::runtime_error("MD5 is not available");
    }
    void Update(const void* data, size_t size) {
        if (EVP_DigestUpdate(ctx_.get(), data, size) != 1) throw std::runtime_error("MD5 update failed");
    }
    // Ends the computation: the context takes no further Update afterwards. MD5 sets length to 16,
    // giving 32 digits.
    std::string FinalHex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) throw std::runtime_error("MD5 final failed");
        return ToLowerHex(digest, length);
    }

private:
    MdContext ctx_;
};

std::string Md5Of(std::string_view bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return md5.FinalHex();
}

}  // namespace

std::string Util::md5(std::string_view source) { return Md5Of(source); }

std::string Util::MD5Encrypt(std::string_view source) { return Md5Of(source); }

std::string Util::md5file(const std::string& file) {
    try {
        // A device or pipe ("/dev/zero") would be read for ever.
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is accepted.
        if (::stat(file.c_str(), &info) != 0)
            throw std::runtime_error("Could not open file '" + file + "': " + std::strerror(errno));
        if (!S_ISREG(info.st_mode)) throw std::runtime_error("'" + file + "' is not a regular file");
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("Could not open file '" + file + "': " + std::strerror(errno));
        Md5 md5;
        std::vector<char> buffer(kFileBlock);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and fails the stream, yet its bytes still
            // count: a 70,000-byte file arrives as 65,536 and then 4,464. An empty file adds
            // nothing and gets the MD5 of empty input.
            if (in.gcount() > 0) md5.Update(buffer.data(), static_cast<size_t>(in.gcount()));
        }
        // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal
        // finish.
        if (in.bad()) throw std::runtime_error("Could not read file '" + file + "'");
        return md5.FinalHex();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
    }
}

std::string Util::md5bytes(std::string_view bytes) {
    try {
        return Md5Of(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5bytes() fail, error:") + e.what());
    }
}

std::string Util::hash64(std::string_view text) { return XXHash64::ToHex(XXHash64::Compute(text, 0)); }

std::string Util::hash64bytes(std::string_view bytes) { return XXHash64::ToHex(XXHash64::Compute(bytes, 0)); }

std::string Util::hash64file(const std::string& path) {
    struct stat info {};
    // Directories, devices and paths that stat cannot examine give "-" too.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "-";
    return XXHash64::ToHex(XXHash64::ComputeFile(path, kFileBlock));
}

std::string Util::Base64Encode(std::string_view source) {
    // OpenSSL takes and returns int lengths. The limit is 1,610,612,733 bytes, whose 2,147,483,644
    // output characters still fit.
    if (source.size() > (static_cast<size_t>(INT32_MAX) / 4) * 3) return std::string(source);
    // Four characters per started group of three bytes, plus one for the terminating zero
    // EVP_EncodeBlock writes. Five bytes need 8 + 1; written is then 8, and the resize drops the
    // zero.
    std::string out(4 * ((source.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(source.data()), static_cast<int>(source.size()));
    if (written < 0) return std::string(source);
    out.resize(static_cast<size_t>(written));
    return out;
}

}  // namespace GameLogic
