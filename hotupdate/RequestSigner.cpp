/*
 * Builds the JSON bodies of the signed requests together with a form fit for the log. Each body
 * function takes the time from its caller, signs a text made from that time and the salt, and
 * hands members and sign to Encode. The signed text is not the JSON itself, so a change to the
 * members does not always change the sign.
 */
#include "hotupdate/RequestSigner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "app/AppConst.h"
#include "app/CompositeFormat.h"
#include "app/FileToCRC32.h"
#include "app/MiniJSON.h"

namespace GameLogic {

namespace {

// name=value& for each member in name order, then the salt.
std::string SortedMembersText(const engine::ValueObject& members) {
    std::vector<std::pair<std::string, std::string>> sorted;
    for (const auto& [name, value] : members) sorted.emplace_back(name, GameCore::CompositeFormat::ToText(value));
    // Sorting makes the text independent of the order in which members were set: time 5 and a
    // member a with value x give "a=x&time=5&" before the salt.
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& [name, value] : sorted) text += name + "=" + value + "&";
    return text + AppConst::SigningSalt();
}

SignedBody Encode(engine::ValueObject members, std::string sign) {
    SignedBody body;
    body.sign = sign;
    // The body to send is encoded while the real sign is in place; only then is the sign
    // overwritten by the mask for the logged copy.
    members.Set("sign", engine::Value(std::move(sign)));
    body.json = MiniJSON::jsonEncode(engine::Value(members)).value_or("{}");
    members.Set("sign", engine::Value(RequestSigner::MASKED_SIGN));
    body.loggedJson = MiniJSON::jsonEncode(engine::Value(std::move(members))).value_or("{}");
    return body;
}

engine::ValueObject ScreenMembers(int64_t time) {
    engine::ValueObject members;
    members.Set("time", engine::Value(time));
    return members;
}

}  // namespace

int64_t RequestSigner::NowSeconds() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    // Rounding can run up to half a second ahead of the clock: 10.6 becomes 11.
    return static_cast<int64_t>(std::llround(seconds));
}

std::string RequestSigner::Sign(const std::string& signedText) { return GameCore::FileToCRC32::GetStrCRC32(signedText); }

std::string RequestSigner::ScreenConfigSignedText(int64_t time) { return SortedMembersText(ScreenMembers(time)); }

SignedBody RequestSigner::ScreenConfigBody(int64_t time) {
    return Encode(ScreenMembers(time), Sign(ScreenConfigSignedText(time)));
}

// Only the time is covered, not "operate": time 7 gives "7&" followed by the salt.
std::string RequestSigner::AppInfoSignedText(int64_t time) { return std::to_string(time) + "&" + AppConst::SigningSalt(); }

SignedBody RequestSigner::AppInfoBody(int64_t time) {
    engine::ValueObject members;
    members.Set("operate", engine::Value("appInfo"));
    members.Set("time", engine::Value(std::to_string(time)));
    return Encode(std::move(members), Sign(AppInfoSignedText(time)));
}

}  // namespace GameLogic
