/*
 * Computes SHA-256 digests through one OpenSSL context per instance. The constructor starts the
 * digest, Update feeds it and FinalHex closes it; Of and OfFile run that sequence for their
 * callers. The flag ok_ carries a failure from any step to the end, where it appears as an empty
 * digest.
 */
#include "hotupdate/Sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ResUpdate {

void Sha256::ContextDeleter::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, size_t size) {
    if (!ok_ || size == 0) return;
    ok_ = EVP_DigestUpdate(ctx_.get(), data, size) == 1;
}

std::string Sha256::FinalHex() {
    if (!ok_) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Cleared before finishing, so a second FinalHex returns an empty string and later Updates do
    // nothing.
    ok_ = false;
    if (EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) return {};
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0xAF is written as "af".
        out[2 * i] = HEX[digest[i] >> 4];
        out[2 * i + 1] = HEX[digest[i] & 0xF];
    }
    return out;
}

std::string Sha256::Of(std::string_view bytes) {
    Sha256 sha;
    sha.Update(bytes);
    return sha.FinalHex();
}

std::optional<std::string> Sha256::OfFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Sha256 sha;
    std::vector<char> buffer(READ_SIZE);
    bool readOk = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal has lost nothing and is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readOk = false;
        if (n <= 0) break;
        sha.Update(buffer.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    // A digest of only the part read before an error would look valid, so none is returned.
    if (!readOk) return std::nullopt;
    std::string hex = sha.FinalHex();
    if (hex.empty()) return std::nullopt;
    return hex;
}

bool Sha256::IsHexShape(std::string_view text) {
    if (text.size() != HEX_LENGTH) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace ResUpdate
