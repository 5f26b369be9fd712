#pragma once
// The hot update's deployment setting, read from the packaged "Resources/deploy.json" like the
// other deployment values (README "Deployment settings"):
//   "updatePublicKey"  base64 of a raw 32-byte Ed25519 public key (`marlin keygen` prints it)
// With it, every update checks the server's signed record before it uses any list; without it
// the update runs unsigned, as it always did, with one warning when it starts. A key of the
// wrong form is kept as "required but unusable": updates then refuse rather than silently run
// unsigned. The value is never logged. Main thread (start-up, then read by the update).

#include <string>

#include "platform/engine/Value.h"

namespace ResUpdate {

class UpdateSigningSettings {
public:
    static constexpr const char* KEY = "updatePublicKey";

    // Applies the decoded deployment document (start-up reads the file once); true when it was a
    // JSON object, otherwise the update runs unsigned.
    static bool Apply(const engine::Value& document);
    // Back to unsigned (tests, restart of a headless run).
    static void Clear();
    // Sets the key from its base64 form, as Apply does.
    static void SetPublicKey(const std::string& base64);

    // The deployment asks for signed updates.
    static bool Required() { return required_; }
    // The raw key; empty when the setting is absent or malformed.
    static const std::string& PublicKey() { return publicKey_; }

private:
    static inline bool required_ = false;
    static inline std::string publicKey_;
};

}  // namespace ResUpdate
