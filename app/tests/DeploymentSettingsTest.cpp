/*
 * Feeds decoded JSON to DeploymentSettings::Apply, or a packaged file to LoadFromPackage, and
 * checks what ends up in AppConst and in the asset bundle limits. A value of the wrong form does
 * not fail the call: the setting stays empty or at its default, and a warning names the key
 * without its value. The targets are static and captured warnings add up within a test, so the
 * table tests compare log counts before and after each case.
 */
#include "app/AppConst.h"
#include "app/DeploymentSettings.h"
#include "app/MiniJSON.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/AssetBundle.h"

namespace {

using GameLogic::AppConst;
using GameLogic::DeploymentSettings;

class DeploymentSettingsTest : public marlin::testing::CoreTest {};

TEST_F(DeploymentSettingsTest, ShapesOfTheValues) {
    // An app key is 32 lower-case hexadecimal digits; the refused samples have upper-case letters
    // or half the length.
    EXPECT_TRUE(DeploymentSettings::IsAppKeyShape("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(DeploymentSettings::IsAppKeyShape("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_FALSE(DeploymentSettings::IsAppKeyShape("0123456789abcdef"));
    // A private key is base64 text on one line, with = accepted as padding at the end but not in
    // the middle.
    EXPECT_TRUE(DeploymentSettings::IsPrivateKeyShape("QUJDRA=="));
    EXPECT_FALSE(DeploymentSettings::IsPrivateKeyShape("QUJD\nRA=="));
    EXPECT_FALSE(DeploymentSettings::IsPrivateKeyShape("QU=JDRA="));
    // A host is a bare name, since the endpoints are built by adding a port and a path to it; a
    // path inside the host would change where they point.
    EXPECT_TRUE(DeploymentSettings::IsHostShape("logs.example.test"));
    EXPECT_FALSE(DeploymentSettings::IsHostShape("evil.test/path?x"));
    EXPECT_FALSE(DeploymentSettings::IsHostShape(""));
}

TEST_F(DeploymentSettingsTest, WrongOrMissingValuesStayEmptyAndAreNeverLogged) {
    const char* secretKey = "ABCDEF0123456789ABCDEF0123456789";  // upper case: refused
    const std::string json = std::string(R"({"logServerHost": "h.test/x", "appKey": ")") + secretKey + R"("})";
    // The result is true even though no value was taken: two have the wrong form and privateKey is
    // absent.
    EXPECT_TRUE(DeploymentSettings::Apply(MiniJSON::jsonDecode(json)));
    EXPECT_EQ(AppConst::AppKey(), "");
    EXPECT_EQ(AppConst::PrivateKey(), "");
    EXPECT_EQ(AppConst::ToServerAddr, "");
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "[Deploy] appKey has the wrong form"), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "[Deploy] privateKey is missing"), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "[Deploy] logServerHost has the wrong form"), 1);
    // AllLogs is searched and not just the warnings, so the value would be found at another log
    // level too.
    EXPECT_EQ(AllLogs().find(secretKey), std::string::npos);
    EXPECT_EQ(AllLogs().find("h.test/x"), std::string::npos);
}

TEST_F(DeploymentSettingsTest, BundleEntryLimitsAreOptionalPositiveNumbers) {
    // Taken from a fresh EntryLimits, so the table follows the defaults if they change.
    const engine::AssetBundle::EntryLimits defaults;
    const struct {
        const char* json;
        uint64_t maxBytes;
        uint64_t maxRatio;
        int warnings;
    } cases[] = {
        {R"({})", defaults.maxEntryBytes, defaults.maxExpansionRatio, 0},
        {R"({"bundleEntryMaxBytes": 1048576, "bundleEntryMaxRatio": 50})", 1048576, 50, 0},
        {R"({"bundleEntryMaxBytes": 0, "bundleEntryMaxRatio": "9"})", defaults.maxEntryBytes, defaults.maxExpansionRatio, 2},
        {R"({"bundleEntryMaxBytes": -5, "bundleEntryMaxRatio": 2.5})", defaults.maxEntryBytes, defaults.maxExpansionRatio, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        int before = CountLogs(engine::LogType::Warning, "must be a positive whole number");
        // The rows share the same static limits, so their order matters: the row with 0 and "9"
        // follows the one that set 1048576 and 50, and so proves that refused numbers bring back
        // the defaults instead of keeping the previous values.
        DeploymentSettings::Apply(MiniJSON::jsonDecode(c.json));
        EXPECT_EQ(engine::AssetBundle::entryLimits().maxEntryBytes, c.maxBytes);
        EXPECT_EQ(engine::AssetBundle::entryLimits().maxExpansionRatio, c.maxRatio);
        EXPECT_EQ(CountLogs(engine::LogType::Warning, "must be a positive whole number"), before + c.warnings);
    }
    // The limits outlive the test, so the defaults are put back for whatever runs next.
    engine::AssetBundle::SetEntryLimits({});
}

TEST_F(DeploymentSettingsTest, LogServerPortIsAnOptionalWholeNumberUpTo65535) {
    const struct {
        const char* port;  // the JSON value of "logServerPort"; nullptr: the key is absent
        const char* base;  // the endpoints' common start
        int warnings;
    } cases[] = {
        {nullptr, "http://logs.test:9091", 0},   {"8080", "http://logs.test:8080", 0},
        {"1", "http://logs.test:1", 0},          {"65535", "http://logs.test:65535", 0},
        {"0", "http://logs.test:9091", 1},       {"65536", "http://logs.test:9091", 1},
        {"-80", "http://logs.test:9091", 1},     {"80.5", "http://logs.test:9091", 1},
        {"\"8080\"", "http://logs.test:9091", 1}, {"true", "http://logs.test:9091", 1},
        {"null", "http://logs.test:9091", 1},
    };
    const char* warning = "[Deploy] logServerPort must be a whole number from 1 to 65535; the default is kept";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port ? c.port : "absent");
        // The port text goes in as it stands, so the row with its own quotes becomes a JSON string
        // and null becomes a key that is present; both warn, while an absent key does not.
        const std::string json = std::string(R"({"logServerHost": "logs.test")") +
                                 (c.port ? std::string(R"(, "logServerPort": )") + c.port : "") + "}";
        const int before = CountLogs(engine::LogType::Warning, warning);
        DeploymentSettings::Apply(MiniJSON::jsonDecode(json));
        EXPECT_EQ(AppConst::LogToServerAddr, std::string(c.base) + "/err");
        EXPECT_EQ(AppConst::ToServerAddr, std::string(c.base) + "/log");
        EXPECT_EQ(CountLogs(engine::LogType::Warning, warning), before + c.warnings);
    }
    // The warning names the key, never the value.
    EXPECT_EQ(AllLogs().find("65536"), std::string::npos);
    // A later deployment without the key is back on the default port.
    DeploymentSettings::Apply(MiniJSON::jsonDecode(R"({"logServerHost": "logs.test", "logServerPort": 8080})"));
    DeploymentSettings::Apply(MiniJSON::jsonDecode(R"({"logServerHost": "logs.test"})"));
    EXPECT_EQ(AppConst::ToServerAddr, "http://logs.test:9091/log");
    EXPECT_EQ(AppConst::LogServerPort(), AppConst::LOG_SERVER_PORT);
}

TEST_F(DeploymentSettingsTest, MissingFileLeavesEverythingEmpty) {
    EXPECT_FALSE(DeploymentSettings::LoadFromPackage());
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "[Deploy] Resources/deploy.json not found"), 1);
    EXPECT_EQ(AppConst::LogToServerAddr, "");
}

TEST_F(DeploymentSettingsTest, ShippedSampleIsValid) {
    // Copies the sample from the source tree to where LoadFromPackage looks, so the test fails
    // when a change to the accepted forms leaves the sample behind.
    WritePackaged("Resources/deploy.json", [] {
        std::ifstream in(std::string(MARLIN_SOURCE_DIR) + "/samples/settings/deploy.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    EXPECT_TRUE(DeploymentSettings::LoadFromPackage());
    EXPECT_TRUE(Logs(engine::LogType::Warning).empty());  // a successful read warns of nothing
    EXPECT_FALSE(AppConst::AppKey().empty());
    EXPECT_FALSE(AppConst::PrivateKey().empty());
    // The sample has no log server: no analytics address, so its start-up sends no analytics.
    EXPECT_EQ(AppConst::ToServerAddr, "");
}

}  // namespace
