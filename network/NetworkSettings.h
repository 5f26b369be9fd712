#pragma once
// The networking layer's deployment settings, read from the same packaged
// "Resources/deploy.json" as the other deployment values (README "Deployment settings"):
//   "socketKey"        four 32-bit integers, the game server's TEA key      -> TEA::SetKey
//   "pinnedPublicKey"  "sha256//<base64>" pins (";"-separated) of the HTTPS  -> the certificate check
//                      services' public keys
//   "requestSignKey"   32 lowercase hexadecimal digits agreed with the HTTP  -> SignStringCreator
//                      service that checks signed posts
// A malformed value is left unset with a warning naming only the key; a missing one is reported
// where it is needed (the connect refuses, a signed post warns). The values are never logged.
// Main thread (start-up).

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameLogic {

class NetworkSettings {
public:
    // Applies the packaged deployment document (read once at start-up); false (with a warning)
    // when the file is missing or not a JSON object.
    static bool LoadFromPackage(const std::optional<engine::Value>& document);
    // Applies a decoded document; true when it was a JSON object.
    static bool Apply(const engine::Value& document);
    // Back to nothing set (tests, restart of a headless run).
    static void Clear();

    static const std::string& PinnedPublicKey() { return pinnedPublicKey_; }
    static const std::string& RequestSignKey() { return requestSignKey_; }
    static void SetPinnedPublicKey(std::string pin) { pinnedPublicKey_ = std::move(pin); }
    static void SetRequestSignKey(std::string key) { requestSignKey_ = std::move(key); }

    static bool IsPinShape(std::string_view pin);

private:
    static inline std::string pinnedPublicKey_;
    static inline std::string requestSignKey_;
};

}  // namespace GameLogic
