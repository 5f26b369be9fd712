/*
 * Takes deployment settings from a packaged JSON document and puts them into AppConst and the
 * asset bundle limits. ReadPackagedDocument loads and decodes the text, LoadFromPackage handles a
 * missing document, and Apply checks the keys and assigns the results. Text values go through
 * ShapedString with a shape test, numbers through WholeNumber with a range. A bad value costs only
 * its own setting, which becomes empty or takes its default with a warning, while a document that
 * is not an object changes nothing.
 */
#include "app/DeploymentSettings.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "app/AppConst.h"
#include "app/MiniJSON.h"
#include "app/Util.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Debug.h"

namespace GameLogic {
namespace {

constexpr const char* LOG_PREFIX = "[Deploy] ";
constexpr size_t SIGNING_SALT_LENGTH = 23;

// The value of a string key that passes `shape`; nullopt (with a warning that never shows the
// value) otherwise. An absent optional key is silently empty.
template <class Shape>
std::optional<std::string> ShapedString(const engine::ValueObject& table, const char* key, Shape shape,
                                        bool required) {
    const engine::Value* value = table.Find(key);
    // An empty text counts as absent, so an optional key can be left blank in the document without
    // a warning.
    if (!value || (value->IsString() && value->AsString().empty())) {
        if (required) engine::Debug::LogWarning(std::string(LOG_PREFIX) + key + " is missing; left empty");
        return std::nullopt;
    }
    if (!value->IsString() || !shape(value->AsString())) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + key + " has the wrong form; left empty");
        return std::nullopt;
    }
    return value->AsString();
}

// An optional whole number from `least` to `most`; the fallback (with a warning naming the key
// and the form it must have, never the value) when the key is there but is not such a number.
uint64_t WholeNumber(const engine::ValueObject& table, const char* key, uint64_t least, uint64_t most,
                     uint64_t fallback, const char* form) {
    const engine::Value* value = table.Find(key);
    if (!value) return fallback;
    // Anything but a number becomes -1, which is below 1, the least value both callers pass.
    double n = value->IsInt() ? static_cast<double>(value->AsInt()) : value->IsNumber() ? value->AsDouble() : -1;
    // The range test comes first, since converting NaN or a double too large for uint64_t is
    // undefined. After it, 8080.5 fails because it converts to 8080.
    if (!(n >= static_cast<double>(least) && n <= static_cast<double>(most)) ||
        n != static_cast<double>(static_cast<uint64_t>(n))) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + key + " must be " + form + "; the default is kept");
        return fallback;
    }
    return static_cast<uint64_t>(n);
}

uint64_t PositiveCount(const engine::ValueObject& table, const char* key, uint64_t fallback) {
    // The upper limit is below 2^53, so a double holds each whole number in the range exactly.
    return WholeNumber(table, key, 1, 9'000'000'000'000'000, fallback, "a positive whole number");
}

bool AnyText(std::string_view text) {
    // unsigned char lets UTF-8 bytes from 0x80 up pass; as negative char values they would fall
    // below 0x20.
    for (unsigned char c : text)
        if (c < 0x20) return false;
    return true;
}

}  // namespace

bool DeploymentSettings::IsAppKeyShape(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Tests only the Base64 form and decodes nothing. After the first = only more of them may follow,
// two in total at most: "QUI=" passes, "A===" fails.
bool DeploymentSettings::IsPrivateKeyShape(std::string_view key) {
    if (key.empty() || key.size() % 4 != 0) return false;
    size_t padding = 0;
    for (char c : key) {
        const bool base64 = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
        } else if (!base64 || padding > 0) {
            return false;
        }
    }
    return padding <= 2;
}

// A colon fails, so the host cannot carry a port; that has its own key.
bool DeploymentSettings::IsHostShape(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    return true;
}

bool DeploymentSettings::IsSigningSaltShape(std::string_view salt) {
    if (salt.size() != SIGNING_SALT_LENGTH) return false;
    // Bytes from 0x80 up fail whether char is signed or not: either as negative numbers or as
    // values above 0x7E.
    for (char c : salt)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

bool DeploymentSettings::IsUrlShape(std::string_view url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<engine::Value> DeploymentSettings::ReadPackagedDocument() {
    const auto text = Util::LoadStreamingText(DEPLOY_FILE, true);
    if (!text) return std::nullopt;
    return MiniJSON::jsonDecode(*text);
}

bool DeploymentSettings::LoadFromPackage(const std::optional<engine::Value>& document) {
    if (!document) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + DEPLOY_FILE +
                                  " not found; log server, application key and private key stay empty");
        return false;
    }
    return Apply(*document);
}

// For an object it assigns every setting, so applying a second document resets what that one
// leaves out. The result is true even when single values were refused.
bool DeploymentSettings::Apply(const engine::Value& document) {
    if (!document.IsObject()) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + DEPLOY_FILE + " is not a JSON object; ignored");
        return false;
    }
    const engine::ValueObject& table = document.AsObject();
    // Optional: a deployment without a log server sends no start-up analytics. The port goes
    // first: the host's endpoints are built on it.
    AppConst::logServerPort_ = static_cast<int32_t>(
        WholeNumber(table, "logServerPort", 1, 65535, AppConst::LOG_SERVER_PORT, "a whole number from 1 to 65535"));
    AppConst::SetLogServerHost(ShapedString(table, "logServerHost", IsHostShape, false).value_or(""));
    AppConst::appKey_ = ShapedString(table, "appKey", IsAppKeyShape, true).value_or("");
    AppConst::privateKey_ = ShapedString(table, "privateKey", IsPrivateKeyShape, true).value_or("");
    AppConst::Bugly_AndroidAppId = ShapedString(table, "buglyAndroidAppId", AnyText, false).value_or("");
    AppConst::Bugly_IosAppId = ShapedString(table, "buglyIosAppId", AnyText, false).value_or("");
    AppConst::signingSalt_ = ShapedString(table, "signingSalt", IsSigningSaltShape, true).value_or("");
    AppConst::Download_apk_Url = ShapedString(table, "downloadApkUrl", IsUrlShape, false).value_or("");
    AppConst::gameVersionUrl_ = ShapedString(table, "gameVersionUrl", IsUrlShape, false).value_or("");
    // Supplies the fallback for each limit separately, so one bad number does not affect the
    // other.
    const engine::AssetBundle::EntryLimits defaults;
    engine::AssetBundle::SetEntryLimits(
        {.maxEntryBytes = PositiveCount(table, "bundleEntryMaxBytes", defaults.maxEntryBytes),
         .maxExpansionRatio = PositiveCount(table, "bundleEntryMaxRatio", defaults.maxExpansionRatio)});
    return true;
}

}  // namespace GameLogic
