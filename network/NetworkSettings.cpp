/*
 * Checks the networking values of the deployment document and puts them where the connections and
 * requests read them. LoadFromPackage deals with a missing document and hands a present one to
 * Apply, which clears earlier values before reading the new ones. Each value is judged by itself,
 * so a malformed one stays unset without holding back the others. The socket key goes to TEA,
 * while the pin and the signing key stay in static strings here.
 */
#include "network/NetworkSettings.h"

#include <cctype>
#include <cmath>

#include "app/DeploymentSettings.h"
#include "network/TEA.h"
#include "platform/engine/Debug.h"

namespace GameLogic {
namespace {

constexpr const char* LOG_PREFIX = "[Deploy] ";

void WarnKey(const char* key, const char* problem) {
    engine::Debug::LogWarning(std::string(LOG_PREFIX) + key + problem);
}

// Four integers that each fit 32 bits (signed, or unsigned up to 0xFFFFFFFF).
bool ReadSocketKey(const engine::Value& value, TEA::Key& key) {
    // The word count must match exactly. On a failure further down, key may already be partly
    // filled, so callers may use it only after a true result.
    if (!value.IsArray() || value.AsArray().size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const engine::Value& word = value.AsArray()[i];
        if (!word.IsNumber()) return false;
        const double number = word.AsDouble();
        // The comparison with floor rejects fractions and also NaN, which is unequal to itself;
        // the range test rejects infinities.
        if (number != std::floor(number) || number < -2147483648.0 || number > 4294967295.0) return false;
        // The steps through int64_t and uint32_t let both notations give the same bits: -1 and
        // 4294967295 both end up as -1. Converting the larger double straight to int32_t would be
        // undefined.
        key[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(number)));
    }
    return true;
}

}  // namespace

bool NetworkSettings::IsPinShape(std::string_view pin) {
    if (pin.empty()) return false;
    size_t start = 0;
    while (start <= pin.size()) {
        // The last pin has no separator after it, so npos is cut down to the length of the text.
        const size_t end = std::min(pin.find(';', start), pin.size());
        const std::string_view one = pin.substr(start, end - start);
        // 8 is the length of the prefix and 44 the length of a 32-byte SHA-256 digest in base64.
        if (!one.starts_with("sha256//") || one.size() != 8 + 44) return false;
        for (char c : one.substr(8))
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
        // For a single 52-character pin, start becomes 53 and the loop ends. A trailing ";" makes
        // the text 53 long, so one more round sees an empty piece and rejects it.
        start = end + 1;
    }
    return true;
}

bool NetworkSettings::LoadFromPackage(const std::optional<engine::Value>& document) {
    if (!document) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + DeploymentSettings::DEPLOY_FILE +
                                  " not found; socket key, pinned public key and request-signing key stay unset");
        return false;
    }
    return Apply(*document);
}

bool NetworkSettings::Apply(const engine::Value& document) {
    // Clearing comes before the type check, so even a document that is not an object leaves no
    // value of an earlier one in force.
    Clear();
    if (!document.IsObject()) return false;
    const engine::ValueObject& table = document.AsObject();

    TEA::Key key{};
    // Absent keys are reported where they are needed (a connect, a signed post): a game
    // without a game server or signed posts leaves them out.
    if (const engine::Value* value = table.Find("socketKey"); !value) {
    } else if (!ReadSocketKey(*value, key)) {
        WarnKey("socketKey", " has the wrong form (four 32-bit integers); the socket client will not connect");
    } else {
        TEA::SetKey(key);
    }

    if (const engine::Value* value = table.Find("pinnedPublicKey"); value && !value->AsString().empty()) {
        if (value->IsString() && IsPinShape(value->AsString()))
            pinnedPublicKey_ = value->AsString();
        else
            WarnKey("pinnedPublicKey", " has the wrong form (sha256//<base64>); HTTPS uses the usual certificate checks");
    }

    if (const engine::Value* value = table.Find("requestSignKey"); !value) {
    } else if (!value->IsString() || !DeploymentSettings::IsAppKeyShape(value->AsString())) {
        WarnKey("requestSignKey", " has the wrong form; left empty");
    } else {
        requestSignKey_ = value->AsString();
    }
    // True says only that the document was an object; single values may still have been refused
    // with a warning.
    return true;
}

void NetworkSettings::Clear() {
    TEA::ClearKey();
    pinnedPublicKey_.clear();
    requestSignKey_.clear();
}

}  // namespace GameLogic
