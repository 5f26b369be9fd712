#pragma once
// The bodies of the two signed configuration requests: the screen's ({"time": n, "sign": s},
// signed over "time=<n>&" + salt) and the package check's ({"operate": "appInfo", "time": "<n>",
// "sign": s}, signed over "<n>&" + salt). The sign is the decimal CRC-32 of the signed text; the
// salt is the deployment's (AppConst::SigningSalt). CRC-32 is linear, so one sign with its time
// lets anyone sign any other time: signs are never written to the log either, only their
// masked forms. Any thread (reads the salt, which start-up sets before any request).

#include <cstdint>
#include <string>

namespace GameLogic {

struct SignedBody {
    std::string json;        // what is sent
    std::string loggedJson;  // the same with the sign masked, for the log
    std::string sign;
};

class RequestSigner {
public:
    static constexpr const char* MASKED_SIGN = "(hidden)";

    // Current Unix time in whole seconds (UTC, rounded to the nearest second).
    static int64_t NowSeconds();
    // The decimal CRC-32 text of `signedText`.
    static std::string Sign(const std::string& signedText);

    static std::string ScreenConfigSignedText(int64_t time);
    static SignedBody ScreenConfigBody(int64_t time);
    static std::string AppInfoSignedText(int64_t time);
    static SignedBody AppInfoBody(int64_t time);
};

}  // namespace GameLogic
