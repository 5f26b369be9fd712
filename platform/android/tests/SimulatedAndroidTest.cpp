/*
 * Drives a simulated Android side, built from a JSON profile, through JavaBridge and checks what
 * comes back. The fixture resets the bridge and hooks a recorder to the SDK callbacks; Start then
 * installs a side made from the test's own profile. Calls on the current activity set off answers
 * that may arrive later, so a test waits for the side to go idle before it reads the recorder. A
 * wrong argument list has to surface as a JavaException. The DeviceProfile tests at the end need
 * neither the bridge nor the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/HostDeviceFacts.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"

namespace android {
namespace {

using Args = std::vector<JavaValue>;

// The answers the simulated side sends to the SDK object, as "Callback:data".
class SdkAnswers {
public:
    // Each receiver keeps a raw pointer to this recorder, so the recorder must outlive the
    // registrations. Capturing name by value is enough, because it points at a string literal that
    // outlives the loop.
    void Listen() {
        for (const char* name : {"InitCallback", "LoginCallback", "PayCallback", "LogoutCallback", "MessageCallback"}) {
            JavaBridge::SetAnyThreadReceiver(SimulatedAndroid::SDK_OBJECT, name, [this, name](const std::string& d) {
                std::lock_guard lock(mutex_);
                got_.push_back(std::string(name) + ":" + d);
            });
        }
    }
    // Returns a copy made under the lock, so a test can compare the list while a late answer is
    // still being added.
    std::vector<std::string> Got() {
        std::lock_guard lock(mutex_);
        return got_;
    }

private:
    std::mutex mutex_;  // guards: got_
    std::vector<std::string> got_;
};

class SimulatedAndroidTest : public ::testing::Test {
protected:
    // The reset comes first, so that it cannot affect the receivers Listen registers right after
    // it.
    void SetUp() override {
        JavaBridge::ResetForTests();
        answers_.Listen();
    }
    // Runs before the fixture's members are destroyed, so the bridge is reset while answers_,
    // which the receivers point to, still exists.
    void TearDown() override { JavaBridge::ResetForTests(); }

    // A profile that does not parse marks the test as failed but still yields a side with the
    // default profile, so callers never get a null pointer. The returned pointer is what tests use
    // to wait for pending answers.
    std::shared_ptr<SimulatedAndroid> Start(const std::string& profileJson) {
        std::string error;
        auto profile = DeviceProfile::Parse(profileJson, &error);
        EXPECT_TRUE(profile) << error;
        auto side = std::make_shared<SimulatedAndroid>(profile ? *profile : DeviceProfile::Default());
        JavaBridge::Install(side);
        return side;
    }
    JavaObject Activity() { return JavaBridge::CurrentActivity(); }

    // Twenty-two values in the order Pay expects. The int32_t braces fix the kind of the numbers,
    // which is checked along with the count; the price "6.00" is text. The order id is last, so
    // pop_back removes just that, and indexes 16 and 17 hold the number 30 and the text "vip3".
    static Args PayArgs(const std::string& orderId) {
        return {"r1", int32_t{1}, int32_t{1001}, "Gems", "60 gems", "6.00", "CNY", int32_t{10}, int32_t{1}, int32_t{60},
                "z1", "s1", "Server 1", "acc", "role-7", "Hero", int32_t{30}, "vip3", "guild-2",
                "http://pay.example/notify", "ext", orderId};
    }

    SdkAnswers answers_;
};

TEST_F(SimulatedAndroidTest, TheProfileDecidesWhatTheSdkAnswersAndInWhichOrder) {
    auto side = Start(R"({"useHostFacts": false, "answers": {
        "Init": [{"callback": "InitCallback", "data": "ready"}],
        "Login": [{"callback": "LoginCallback", "data": "cancelled", "delayMs": 5},
                  {"callback": "MessageCallback", "data": "try again", "delayMs": 5}]}})");
    JavaBridge::Call(Activity(), "Init");
    JavaBridge::Call(Activity(), "Login");
    // Called last but expected second: both Login answers wait 5 ms, and this one overtakes them.
    JavaBridge::Call(Activity(), "Logout");  // the default profile's answer
    side->WaitIdle();
    // Both Login answers have the same delay, so this also pins that they arrive in the order the
    // profile lists them.
    EXPECT_EQ(answers_.Got(), (std::vector<std::string>{"InitCallback:ready", "LogoutCallback:{\"code\":0}",
                                                        "LoginCallback:cancelled", "MessageCallback:try again"}));
}

TEST_F(SimulatedAndroidTest, ThePaymentTakesTwentyTwoValuesWithTheOrderIdLast) {
    // The {orderID} placeholder has to be filled from the last Pay argument, so "order-42" in the
    // answer shows that the value was read from the right position.
    auto side = Start(R"({"answers": {"Pay": [{"callback": "PayCallback", "data": "paid {orderID}"}]}})");
    JavaBridge::Call(Activity(), "Pay", PayArgs("order-42"));
    side->WaitIdle();
    EXPECT_EQ(answers_.Got(), (std::vector<std::string>{"PayCallback:paid order-42"}));

    struct Case {
        const char* label;
        Args args;
    };
    Args shortArgs = PayArgs("o");
    shortArgs.pop_back();
    Args swapped = PayArgs("o");
    std::swap(swapped[16], swapped[17]);  // roleLevel (int) and vip (String) in the wrong places
    const Case bad[] = {{"21 values", shortArgs}, {"kinds out of order", swapped}, {"no values", {}}};
    for (const auto& c : bad) EXPECT_THROW(JavaBridge::Call(Activity(), "Pay", c.args), JavaException) << c.label;
}

TEST_F(SimulatedAndroidTest, EveryActivityMethodChecksItsSignature) {
    // With host facts off, the battery of the machine running the test cannot replace the
    // profile's 57.
    Start(R"({"useHostFacts": false, "isSupportExit": false, "isCDKey": true,
              "device": {"wifiInfo": "3|-70", "battery": "57"}})");
    struct Case {
        const char* method;
        Args good;
        Args bad;
    };
    // Each bad list breaks its good one in a single way: a number for a text in Relation, a
    // missing third text in CDKey, "0" for 0 in CustomEvent, "2" for 2 in SubmitExtraData, and an
    // argument for Bind, which takes none.
    const Case cases[] = {
        {"Relation", {"friends"}, {int32_t{1}}},
        {"CDKey", {"code", "s1", "r1"}, {"code", "s1"}},
        {"CustomEvent", {int32_t{0}, "游戏激活"}, {"0", "游戏激活"}},
        {"SubmitExtraData",
         {int32_t{1}, int32_t{2}, "S", "z", "Z", "r", "R", "10", "g", "v", int32_t{5}, "t0", "t1"},
         {int32_t{1}, "2", "S", "z", "Z", "r", "R", "10", "g", "v", int32_t{5}, "t0", "t1"}},
        {"Bind", {}, {"x"}},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(JavaBridge::Call(Activity(), c.method, c.good)) << c.method;
        EXPECT_THROW(JavaBridge::Call(Activity(), c.method, c.bad), JavaException) << c.method;
    }
    EXPECT_THROW(JavaBridge::Call(Activity(), "NoSuchMethod"), JavaException);
    // The two flags are set to opposite values in the profile, so a getter that read the other
    // one's flag would fail here.
    EXPECT_FALSE(JavaBridge::CallAs<bool>(Activity(), "IsSupportExit"));
    EXPECT_TRUE(JavaBridge::CallAs<bool>(Activity(), "IsCDKey"));
    EXPECT_EQ(JavaBridge::CallAs<std::string>(Activity(), "ObtainWifiInfo"), "3|-70");
    EXPECT_EQ(JavaBridge::CallAs<std::string>(Activity(), "MonitorBatteryState"), "57");
}

TEST_F(SimulatedAndroidTest, PaymentClassAnswersTheObjectAndMethodItWasGiven) {
    auto side = Start(R"({"payment": {"initResult": true, "result": "-2"}})");
    const char* PAY = SimulatedAndroid::PAY_CLASS;
    EXPECT_TRUE(JavaBridge::CallStaticAs<bool>(PAY, SimulatedAndroid::PAY_INIT_METHOD, {Activity(), "app"}));
    // The last two texts name the scene object and the method that the answer goes to.
    JavaBridge::CallStatic(PAY, "PayReq", {int32_t{1}, "app", JavaValue::Secret("t"), "Phone", "PayCallBack"});
    // The answer must be queued before DeliverPending counts it. No any-thread receiver is set for
    // this target, so it stays pending until that call, which has to deliver exactly one.
    side->WaitIdle();
    EXPECT_EQ(JavaBridge::DeliverPending(), 1u);  // to a scene object: through the main thread
    EXPECT_THROW(JavaBridge::CallStatic(PAY, "PayReq", {int32_t{1}, "app"}), JavaException);
}

TEST_F(SimulatedAndroidTest, DeviceFactsComeFromTheHostWhereItHasThemElseFromTheProfile) {
    marlin::testing::ScratchFolder sys("sys");
    std::filesystem::create_directories(sys / "class/dmi/id");
    std::filesystem::create_directories(sys / "class/power_supply/BAT0");
    std::ofstream(sys / "class/dmi/id/product_name") << "ThinkPad X1\n";
    std::ofstream(sys / "class/power_supply/BAT0/type") << "Battery\n";
    std::ofstream(sys / "class/power_supply/BAT0/capacity") << "83\n";
    marlin::testing::ScratchFolder empty("empty-sys");

    struct Case {
        const char* label;
        bool useHost;
        std::string sysRoot;
        const char* model;
        const char* battery;
    };
    // The last row points at the filled tree with the switch off, which proves that the flag, and
    // not missing files, leads to the profile's values.
    const Case cases[] = {
        {"host has DMI and a battery", true, sys.path().string(), "ThinkPad X1", "83"},
        {"host has neither", true, empty.path().string(), "Profile Phone", "40"},
        {"host facts switched off", false, sys.path().string(), "Profile Phone", "40"},
    };
    for (const auto& c : cases) {
        auto profile = DeviceProfile::Default();
        profile.useHostFacts = c.useHost;
        profile.device.model = "Profile Phone";
        profile.device.battery = "40";
        // Built directly instead of through Start, because the root folder for the host facts has
        // to be passed in; the bridge plays no part here.
        SimulatedAndroid side(profile, HostDeviceFacts(c.sysRoot));
        EXPECT_EQ(side.Facts().model, c.model) << c.label;
        EXPECT_EQ(side.Facts().battery, c.battery) << c.label;
    }
}

TEST_F(SimulatedAndroidTest, DeviceInformationAndClipboardThroughTheirJavaClass) {
    Start(R"({"useHostFacts": false, "device": {"deviceId": "dev-1", "versionCode": 12}})");
    const char* INFO = SimulatedAndroid::DEVICE_INFO_CLASS;
    auto info = JavaBridge::CallStaticAs<JavaObject>(INFO, "instance");
    // Init is an instance call on the object from instance(), while the getters below are static
    // calls on the class.
    JavaBridge::Call(info, "Init", {Activity()});
    EXPECT_EQ(JavaBridge::CallStaticAs<std::string>(INFO, "GetDeviceID"), "dev-1");
    EXPECT_EQ(JavaBridge::CallStaticAs<int32_t>(INFO, "getVersionCode"), 12);
    JavaBridge::CallStatic(INFO, "CopyToClipBoard", {"copied"});
    // Reading takes the activity although copying does not, so the two calls have different
    // argument lists.
    EXPECT_EQ(JavaBridge::CallStaticAs<std::string>(INFO, "PasteFromClipBoard", {Activity()}), "copied");
    EXPECT_THROW(JavaBridge::CallStatic(INFO, "GetScreenRatio"), JavaException) << "takes the activity";
}

TEST(DeviceProfileTest, BadProfilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The reasons are matched as substrings, so the wording around them may change. The rows go
    // from a wrong top level, through malformed answers, to single values of the wrong type; 1 is
    // not accepted as a boolean.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"answers\": {\"Init\": {}}}", "answers of 'Init' must be a list"},
        {"{\"answers\": {\"Init\": [{\"data\": \"x\"}]}}", "names no callback"},
        {"{\"answers\": {\"Login\": [{\"callback\": \"LoginCallback\", \"delayMs\": -1}]}}", "negative delay"},
        {"{\"device\": {\"notchHeight\": \"tall\"}}", "'notchHeight' has the wrong type"},
        {"{\"isCDKey\": 1}", "'isCDKey' has the wrong type"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DeviceProfile::Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    // The same key that was refused with "tall" is accepted with 80, and giving only part of the
    // device section must not disturb the default answers.
    auto profile = DeviceProfile::Parse("{\"device\": {\"notchHeight\": 80}}", &error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->device.notchHeight, 80);
    EXPECT_EQ(profile->answers.count("Login"), 1u) << "keys left out keep the default";
    EXPECT_FALSE(DeviceProfile::Load("/nonexistent/profile.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Reads the files from the source tree, so a parser change that no longer accepts a shipped sample
// fails here.
TEST(DeviceProfileTest, TheSampleProfilesParse) {
    for (const char* name : {"test-player.json", "login-fails.json", "no-init-answer.json"}) {
        std::string error;
        EXPECT_TRUE(DeviceProfile::Load(std::string(MARLIN_SOURCE_DIR) + "/samples/devices/" + name, &error)) << error;
    }
}

}  // namespace
}  // namespace android
