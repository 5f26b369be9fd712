#pragma once
// SHA-256 through OpenSSL's EVP interface: incremental over bytes, or streamed over a file in
// 65,536-byte reads so that large bundles are hashed in constant memory. Digests are written as
// 64 lower-case hexadecimal digits. An instance belongs to one thread; the static helpers are
// reentrant and used from the main thread and the downloader's threads alike.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace ResUpdate {

class Sha256 {
public:
    static constexpr size_t HEX_LENGTH = 64;
    static constexpr size_t READ_SIZE = 65536;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // False once any step has failed (OpenSSL refused); Update and FinalHex then do nothing.
    bool ok() const { return ok_; }
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything given so far; empty when a step failed. Ends the instance.
    std::string FinalHex();

    // The digest of `bytes` (empty only if OpenSSL fails).
    static std::string Of(std::string_view bytes);
    // The digest of the whole file; nullopt when it cannot be opened or read.
    static std::optional<std::string> OfFile(const std::string& path);
    // 64 lower-case hexadecimal digits.
    static bool IsHexShape(std::string_view text);

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> ctx_;
    bool ok_ = false;
};

}  // namespace ResUpdate
