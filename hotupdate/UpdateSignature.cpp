/*
 * Checks Ed25519 signatures and decodes base64 with OpenSSL, and tests exact sizes first so input
 * of the wrong length never reaches the library. DecodeBase64 yields the raw sizes that Verify
 * demands. Faults come back as false or nullopt.
 */
#include "hotupdate/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

#include "app/Util.h"

namespace ResUpdate {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

bool UpdateSignature::Verify(std::string_view publicKey, std::string_view message, std::string_view signature) {
    if (publicKey.size() != PUBLIC_KEY_BYTES || signature.size() != SIGNATURE_BYTES) return false;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(publicKey), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
    if (!key || !ctx) return false;
    // Ed25519 does its own hashing, so the digest argument stays null, and the message has to go
    // through the one-shot EVP_DigestVerify in one piece.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), Bytes(signature), signature.size(), Bytes(message), message.size()) == 1;
}

std::optional<std::string> UpdateSignature::DecodeBase64(std::string_view text, size_t bytes) {
    // Four characters for each started group of three bytes: 32 bytes take 44 characters, 64 bytes
    // take 88.
    const size_t encodedLength = (bytes + 2) / 3 * 4;
    if (text.size() != encodedLength) return std::nullopt;
    std::string out(encodedLength / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                                        static_cast<int>(text.size()));
    // Padding is decoded as zero bytes and counted, so 44 characters give 33 bytes and the surplus
    // one is cut off.
    if (written < 0 || static_cast<size_t>(written) < bytes) return std::nullopt;
    out.resize(bytes);
    // EVP_DecodeBlock accepts stray padding and bits; the written-back spelling must match.
    if (GameLogic::Util::Base64Encode(out) != text) return std::nullopt;
    return out;
}

}  // namespace ResUpdate
