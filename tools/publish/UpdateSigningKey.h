#pragma once
// The publisher's Ed25519 key for signing update records (OpenSSL EVP): made by `marlin keygen`,
// kept as a PKCS#8 PEM file, loaded by `marlin publish --sign-key`. The public half travels as
// base64 of its raw 32 bytes, the form of deploy.json's "updatePublicKey". Owns its key; one
// thread at a time.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace marlin_publish {

class UpdateSigningKey {
public:
    static constexpr const char* PRIVATE_FILE = "update-signing-key.pem";
    static constexpr const char* PUBLIC_FILE = "update-public-key.txt";

    // A fresh key pair; nullopt when OpenSSL cannot make one.
    static std::optional<UpdateSigningKey> Generate();
    // The private key in a PEM file; nullopt with *error when it is missing, unreadable or not
    // an Ed25519 private key.
    static std::optional<UpdateSigningKey> Load(const std::filesystem::path& path, std::string* error);

    // The 64-byte signature of `message`; empty when OpenSSL fails.
    std::string Sign(std::string_view message) const;
    // Base64 of the raw public key (44 characters).
    std::string PublicKeyBase64() const;
    // The private key as PKCS#8 PEM text.
    std::string PrivateKeyPem() const;

    // Writes the pair into `dir` (created if missing): the private key with mode 0600 and the
    // public key's base64 line, each atomically. An existing private key is kept and the call
    // refused (false, *exists set) unless `force`. False with *error on a write failure.
    bool WriteTo(const std::filesystem::path& dir, bool force, bool* exists, std::string* error) const;

private:
    struct KeyDeleter {
        void operator()(evp_pkey_st* key) const;
    };
    explicit UpdateSigningKey(evp_pkey_st* key) : key_(key, KeyDeleter{}) {}
    std::shared_ptr<evp_pkey_st> key_;
};

}  // namespace marlin_publish
