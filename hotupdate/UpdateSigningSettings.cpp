/*
 * Turns the deployment document's key setting into two static values, whether signing is required
 * and the raw key.
 */
#include "hotupdate/UpdateSigningSettings.h"

#include "hotupdate/UpdateSignature.h"
#include "platform/engine/Debug.h"

namespace ResUpdate {

bool UpdateSigningSettings::Apply(const engine::Value& document) {
    // Cleared first, so a key applied earlier does not outlive a document without one.
    Clear();
    if (!document.IsObject()) return false;
    const engine::Value* value = document.AsObject().Find(KEY);
    if (!value) return true;
    // A value of another type goes on as empty text, fails to decode and still leaves signing
    // required.
    SetPublicKey(value->IsString() ? value->AsString() : std::string());
    return true;
}

void UpdateSigningSettings::SetPublicKey(const std::string& base64) {
    required_ = true;
    auto key = UpdateSignature::DecodePublicKey(base64);
    publicKey_ = key.value_or("");
    if (!key)
        engine::Debug::LogWarning(std::string("[Deploy] ") + KEY +
                                  " has the wrong form (base64 of a 32-byte Ed25519 key); every update will be refused");
}

void UpdateSigningSettings::Clear() {
    required_ = false;
    publicKey_.clear();
}

}  // namespace ResUpdate
