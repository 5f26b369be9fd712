/*
 * Computes the pin of a server certificate and compares it with the configured list, or hands that
 * list to a request so its TLS layer does the comparison. Both routes read the same setting but
 * differ when it is empty: validation refuses the certificate, whereas the request is left as it
 * was.
 */
#include "network/AcceptAllCertificatesSignedWithASpecificPublicKey.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include "app/Util.h"
#include "network/NetworkSettings.h"
#include "platform/engine/WebRequest.h"

namespace GameLogic {

std::string AcceptAllCertificatesSignedWithASpecificPublicKey::PinOfCertificate(std::string_view certificateDer) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(certificateDer.data());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        d2i_X509(nullptr, &cursor, static_cast<long>(certificateDer.size())), &X509_free);
    if (!certificate) return {};
    // The first call with a null output only measures the DER length; the second one writes and
    // advances `out`, which is why it needs a pointer of its own.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate.get()), nullptr);
    if (length <= 0) return {};
    std::string publicKey(static_cast<size_t>(length), '\0');
    auto* out = reinterpret_cast<unsigned char*>(publicKey.data());
    i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate.get()), &out);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(publicKey.data()), publicKey.size(), digest);
    return "sha256//" + Util::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

bool AcceptAllCertificatesSignedWithASpecificPublicKey::ValidateCertificate(std::string_view certificateData) const {
    const std::string& expected = NetworkSettings::PinnedPublicKey();
    if (expected.empty()) return false;
    const std::string pin = PinOfCertificate(certificateData);
    if (pin.empty()) return false;
    size_t start = 0;
    while (start <= expected.size()) {
        // Splits on ';' and clamps the last piece to the end of the text. For "p1;p2" the pieces
        // are 0..2 and 3..5, then start becomes 6 and the loop ends. Empty pieces cannot match
        // because the pin is not empty.
        const size_t end = std::min(expected.find(';', start), expected.size());
        if (std::string_view(expected).substr(start, end - start) == pin) return true;
        start = end + 1;
    }
    return false;
}

void AcceptAllCertificatesSignedWithASpecificPublicKey::ApplyTo(engine::WebRequest& request) const {
    if (!NetworkSettings::PinnedPublicKey().empty()) request.SetPinnedPublicKey(NetworkSettings::PinnedPublicKey());
}

}  // namespace GameLogic
