#pragma once
// Ed25519 signature checks of update records through OpenSSL's EVP interface, and the strict
// base64 form the public key (deploy.json "updatePublicKey") and the signatures travel in.
// Stateless; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ResUpdate {

class UpdateSignature {
public:
    static constexpr size_t PUBLIC_KEY_BYTES = 32;
    static constexpr size_t SIGNATURE_BYTES = 64;

    // True when `signature` is a valid Ed25519 signature of `message` under the raw 32-byte
    // `publicKey`; false for any fault (wrong sizes, OpenSSL refusal, bad signature).
    static bool Verify(std::string_view publicKey, std::string_view message, std::string_view signature);

    // The bytes of standard padded base64 that decodes to exactly `bytes` bytes and is spelt as
    // it would be written (so one value has one spelling); nullopt otherwise.
    static std::optional<std::string> DecodeBase64(std::string_view text, size_t bytes);
    // The raw key of the base64 setting form; nullopt when it is not 32 bytes of base64.
    static std::optional<std::string> DecodePublicKey(std::string_view base64) {
        return DecodeBase64(base64, PUBLIC_KEY_BYTES);
    }
};

}  // namespace ResUpdate
