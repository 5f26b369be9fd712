/*
 * Builds a profile by laying a JSON text over the built-in defaults. Load reads the file and hands
 * its text to Parse, which starts from Default() and lets helpers overwrite the keys that are
 * present. The helpers report a bad value by throwing std::invalid_argument; Parse turns that into
 * nullopt plus a message, so a half-filled profile is not returned.
 */
#include "platform/android/DeviceProfile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace android {

namespace {

using nlohmann::json;

DeviceProfile::Answer At(const char* callback, const char* data) { return {callback, data, 0}; }

// Leaves target untouched when the key is absent, which is how defaults survive. The library
// decides what converts: an explicit null is rejected for the strings, bools and integers read
// here, while a fractional number read into an int32_t is cut, so 2.7 becomes 2. Its exception is
// rethrown as std::invalid_argument because that is the type Parse catches.
template <class T>
void Take(const json& object, const char* key, T& target) {
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        target = it->get<T>();
    } catch (const json::exception&) {
        throw std::invalid_argument(std::string("'") + key + "' has the wrong type");
    }
}

DeviceProfile::Answer ParseAnswer(const json& item, const std::string& method) {
    if (!item.is_object()) throw std::invalid_argument("answers of '" + method + "' must be objects");
    DeviceProfile::Answer answer;
    Take(item, "callback", answer.callback);
    Take(item, "data", answer.data);
    Take(item, "delayMs", answer.delayMs);
    // Also catches an entry that left the key out, since callback starts empty and has no default.
    if (answer.callback.empty()) throw std::invalid_argument("an answer of '" + method + "' names no callback");
    if (answer.delayMs < 0) throw std::invalid_argument("an answer of '" + method + "' has a negative delay");
    return answer;
}

void ParseAnswers(const json& doc, DeviceProfile& profile) {
    auto it = doc.find("answers");
    if (it == doc.end()) return;
    if (!it->is_object()) throw std::invalid_argument("'answers' must be an object");
    for (const auto& [method, list] : it->items()) {
        if (!list.is_array()) throw std::invalid_argument("answers of '" + method + "' must be a list");
        std::vector<DeviceProfile::Answer> parsed;
        for (const auto& item : list) parsed.push_back(ParseAnswer(item, method));
        // Replaces the method's whole default list, not single entries: {"Login": []} leaves Login
        // with an empty list, while Init, Logout and Pay keep their default answers.
        profile.answers[method] = std::move(parsed);
    }
}

void ParseDevice(const json& doc, DeviceProfile::DeviceFacts& d) {
    auto it = doc.find("device");
    if (it == doc.end()) return;
    if (!it->is_object()) throw std::invalid_argument("'device' must be an object");
    const json& o = *it;
    Take(o, "brand", d.brand);
    Take(o, "model", d.model);
    Take(o, "systemVersion", d.systemVersion);
    Take(o, "screenRatio", d.screenRatio);
    Take(o, "operatorName", d.operatorName);
    Take(o, "networkType", d.networkType);
    Take(o, "localIpAddress", d.localIpAddress);
    Take(o, "deviceId", d.deviceId);
    Take(o, "imei", d.imei);
    Take(o, "appName", d.appName);
    Take(o, "versionName", d.versionName);
    Take(o, "versionCode", d.versionCode);
    Take(o, "packageName", d.packageName);
    Take(o, "battery", d.battery);
    Take(o, "wifiInfo", d.wifiInfo);
    Take(o, "notchHeight", d.notchHeight);
    Take(o, "clipboard", d.clipboard);
}

void ParsePayment(const json& doc, DeviceProfile::Payment& p) {
    auto it = doc.find("payment");
    if (it == doc.end()) return;
    if (!it->is_object()) throw std::invalid_argument("'payment' must be an object");
    Take(*it, "initResult", p.initResult);
    Take(*it, "result", p.result);
    Take(*it, "delayMs", p.delayMs);
    if (p.delayMs < 0) throw std::invalid_argument("'payment.delayMs' is negative");
}

}  // namespace

DeviceProfile DeviceProfile::Default() {
    DeviceProfile profile;
    profile.answers["Init"] = {At("InitCallback", "{\"code\":0}")};
    profile.answers["Login"] = {At("LoginCallback", "{\"code\":0,\"uid\":\"test-player\",\"token\":\"test-token\"}")};
    profile.answers["Logout"] = {At("LogoutCallback", "{\"code\":0}")};
    profile.answers["Pay"] = {At("PayCallback", "{\"code\":0,\"orderID\":\"{orderID}\"}")};
    return profile;
}

std::optional<DeviceProfile> DeviceProfile::Parse(const std::string& text, std::string* error) {
    // With exceptions turned off, a syntax error yields a discarded value, so bad syntax and a
    // valid non-object such as [1] end in the same message.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "the profile is not a JSON object";
        return std::nullopt;
    }
    DeviceProfile profile = Default();
    try {
        ParseAnswers(doc, profile);
        Take(doc, "isSupportExit", profile.isSupportExit);
        Take(doc, "isCDKey", profile.isCDKey);
        Take(doc, "useHostFacts", profile.useHostFacts);
        Take(doc, "notchAvailable", profile.notchAvailable);
        ParseDevice(doc, profile.device);
        ParsePayment(doc, profile.payment);
    } catch (const std::invalid_argument& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return profile;
}

std::optional<DeviceProfile> DeviceProfile::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto profile = Parse(text.str(), error);
    // Parse has already filled *error here; the path goes in front, giving for example "p.json:
    // 'device' must be an object".
    if (!profile && error) *error = path + ": " + *error;
    return profile;
}

}  // namespace android
