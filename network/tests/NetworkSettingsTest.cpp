/*
 * Checks how decoded JSON settings become the socket key, the pinned public key and the
 * request-signing key. Apply takes each value only in its expected form and warns with the name of
 * the key, never its value, while an absent key stays quiet until something needs it. The settings
 * are static state, which the fixture clears around each test.
 */
#include "network/NetworkSettings.h"

#include "app/MiniJSON.h"
#include "network/TEA.h"
#include "network/tests/NetworkTestFixture.h"

namespace {

using GameLogic::NetworkSettings;
using GameLogic::TEA;

class NetworkSettingsTest : public network_testing::NetworkTest {};

TEST_F(NetworkSettingsTest, ValuesOfTheRightShapeAreTakenAndNeverLogged) {
    const std::string pin = "sha256//" + std::string(43, 'A') + "=";
    ASSERT_TRUE(NetworkSettings::Apply(MiniJSON::jsonDecode(
        R"({"socketKey": [1, -2, 4294967295, 2147483647], "pinnedPublicKey": ")" + pin +
        R"(", "requestSignKey": "0123456789abcdef0123456789abcdef"})")));
    EXPECT_TRUE(TEA::HasKey());
    // Numbers above the signed range keep their 32 bits, so 4294967295 becomes -1.
    EXPECT_EQ(TEA::KEY(), (TEA::Key{1, -2, -1, 2147483647}));
    EXPECT_EQ(NetworkSettings::PinnedPublicKey(), pin);
    EXPECT_EQ(NetworkSettings::RequestSignKey(), "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(Logged("0123456789abcdef"));
}

TEST_F(NetworkSettingsTest, WrongShapesAreLeftUnsetWithAWarningNamingTheKeyOnly) {
    struct Case {
        const char* json;
        const char* warning;
    };
    // Too few numbers, a fraction, and 4294967296, one past the largest 32-bit value, are each
    // refused. The signing key below has the right 32 characters but not hex digits.
    for (const Case& c : {Case{R"({"socketKey": [1, 2, 3]})", "socketKey has the wrong form"},
                          Case{R"({"socketKey": [1, 2, 3, 1.5]})", "socketKey has the wrong form"},
                          Case{R"({"socketKey": [1, 2, 3, 4294967296]})", "socketKey has the wrong form"},
                          Case{R"({"socketKey": [1,2,3,4], "pinnedPublicKey": "md5//abc"})", "pinnedPublicKey has the wrong form"},
                          Case{R"({"socketKey": [1,2,3,4], "requestSignKey": "SECRETSECRETSECRETSECRETSECRET12"})",
                               "requestSignKey has the wrong form"}}) {
        NetworkSettings::Apply(MiniJSON::jsonDecode(c.json));
        EXPECT_TRUE(Logged(c.warning)) << c.json;
    }
    EXPECT_FALSE(Logged("SECRETSECRET"));
    EXPECT_FALSE(Logged("md5//abc"));
    EXPECT_TRUE(NetworkSettings::RequestSignKey().empty());
    EXPECT_FALSE(NetworkSettings::Apply(engine::Value("not an object")));
    // The last case held a well-formed socketKey, yet none remains after the non-object.
    EXPECT_FALSE(TEA::HasKey());
}

TEST_F(NetworkSettingsTest, MissingKeysAreReportedWhereTheyAreNeeded) {
    NetworkSettings::Apply(MiniJSON::jsonDecode("{}"));
    EXPECT_FALSE(Logged("socketKey"));
    EXPECT_FALSE(Logged("requestSignKey"));
    GameLogic::NetworkManager::SignStringCreator("n", "d");
    EXPECT_TRUE(Logged("the request-signing key (deployment setting \"requestSignKey\") is not set"));
}

}  // namespace
