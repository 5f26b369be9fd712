#pragma once
// The certificate check of the network manager's HTTP requests: a server is accepted only when
// its certificate's public key is the expected one (public-key pinning; the expected key is the
// "pinnedPublicKey" deployment setting). With no pin configured, requests keep the usual
// certificate-authority checks. Main thread.

#include <string>
#include <string_view>

namespace engine {
class WebRequest;
}

namespace GameLogic {

class AcceptAllCertificatesSignedWithASpecificPublicKey {
public:
    // True when the DER certificate's public key matches the configured pin; false for an
    // unreadable certificate or when no pin is configured.
    bool ValidateCertificate(std::string_view certificateData) const;
    // Hands the pin to the request, whose TLS layer enforces it during the handshake.
    void ApplyTo(engine::WebRequest& request) const;

    // "sha256//" + base64 of the SHA-256 of the DER public key; empty for bad input.
    static std::string PinOfCertificate(std::string_view certificateDer);
};

}  // namespace GameLogic
