/*
 * Runs the phone, device-information, notch and voice services against a simulated Android side. A
 * test usually describes the device in a JSON profile, calls the service, then compares the result
 * with the log lines and the number of Java calls made. The services are shared instances with
 * static state, so repeated cases take a fresh engine or clear the logs and `got` before the next
 * input. Payment answers take a longer way: they wait in the Java bridge until DeliverPending
 * hands them to the handlers.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "sdk/AndroidDeviceInfo.h"
#include "sdk/NotchScreenUtil.h"
#include "sdk/PhoneManager.h"
#include "sdk/SpeakManager.h"
#include "sdk/tests/SdkTestFixture.h"

namespace SDK {
namespace {

using engine::LogType;
using GameLogic::PhoneManager;

class DeviceServicesTest : public marlin::testing::SdkTest {
protected:
    // The handler ignores its arguments and records only its name, which is enough to tell which
    // of several handlers ran. It holds a pointer to the fixture, so it must not be called after
    // the test ends.
    engine::CallablePtr Recorder(const std::string& name) {
        return engine::MakeCallable([this, name](const engine::ValueArray&) {
            got.push_back(name);
            return engine::Value();
        });
    }
    std::vector<std::string> got;
};

TEST_F(DeviceServicesTest, SignalGradeFromTheWifiAnswer) {
    UseProfile("{}");
    auto phone = PhoneManager::Instance();
    struct Case {
        const char* answer;
        int grade;
        const char* logged;
    };
    // The expected grade follows the first field: "4|-40|wifi" has 4 and gives 3, "3|-70" gives 2.
    // An empty or non-numeric first field ("x", "4x") falls to the lowest grade, 1, instead of
    // failing.
    const Case cases[] = {
        {"4|-40|wifi", 3, "信号很好"}, {"3|-70", 2, "信号一般"}, {"2", 1, "信号很弱"},
        {"", 1, "信号很弱"},          {"x|4", 1, "信号很弱"},   {"4x|1", 1, "信号很弱"},
    };
    for (const auto& c : cases) {
        ClearLogs();
        EXPECT_EQ(phone->OnWifiDataBack(c.answer), c.grade) << c.answer;
        EXPECT_EQ(CountLogs(LogType::Log, c.logged), 1) << c.answer;
    }
}

TEST_F(DeviceServicesTest, BatteryReadingAndItsFallback) {
    struct Case {
        const char* battery;
        float value;
        int errorLines;
    };
    // Fractions are kept, as "12.5" shows. Text that is no number, the empty string included,
    // reads as 0 and logs one error line.
    const Case cases[] = {{"87", 87.0f, 0}, {"12.5", 12.5f, 0}, {"full", 0.0f, 1}, {"", 0.0f, 1}};
    for (const auto& c : cases) {
        // The 1.0f check below needs a PhoneManager with no reading yet; one kept from the case
        // before would still hold 87 when "12.5" is tried.
        FreshEngine();
        ClearLogs();
        // The battery text is pasted between JSON quotes, so a new case must not contain a quote
        // or a backslash.
        UseProfile(std::string(R"({"device": {"battery": ")") + c.battery + R"(", "wifiInfo": "4|x"}})");
        auto phone = PhoneManager::Instance();
        EXPECT_FLOAT_EQ(phone->battarry_value, 1.0f) << "before any reading";
        EXPECT_FLOAT_EQ(phone->GetBatteryValue(), c.value) << c.battery;
        // No separate wifi call is made: once the battery has been read, wifiData holds the raw
        // answer and xinhao its first field, 4 from "4|x".
        EXPECT_EQ(phone->wifiData, "4|x");
        EXPECT_EQ(phone->xinhao, 4);
        EXPECT_EQ(CountLogs(LogType::Log, std::string("----------更新电量-----------") + c.battery), 1);
        EXPECT_EQ(CountLogs(LogType::Log, "错误参数！"), c.errorLines) << c.battery;
    }
}

TEST_F(DeviceServicesTest, NetworkTypeFromReachability) {
    struct Case {
        engine::NetworkReachability reachability;
        int type;
    };
    // No connection is 3, not 0, so a caller cannot use the result as a yes-or-no value.
    const Case cases[] = {{engine::NetworkReachability::ReachableViaLocalAreaNetwork, 2},
                          {engine::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
                          {engine::NetworkReachability::NotReachable, 3}};
    auto phone = PhoneManager::Instance();
    for (const auto& c : cases) {
        // The same PhoneManager must follow each change, so the type has to be worked out on every
        // call and not remembered.
        engine::Application::set_internetReachability(c.reachability);
        EXPECT_EQ(phone->GetNetType(), c.type);
        EXPECT_EQ(PhoneManager::GetNetworkReachabilityType(), c.reachability);
    }
}

TEST_F(DeviceServicesTest, TimePartsHaveNoLeadingZeros) {
    auto phone = PhoneManager::Instance();
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts from 1900: the year 2000 is stored as 100.
    EXPECT_EQ(phone->TimeYear(), std::to_string(parts.tm_year + 1900));
    // A lone "0" is right for midnight or a full hour; "07" would fail.
    for (const std::string& part : {phone->TimeMonth(), phone->TimeDay(), phone->TimeHour(), phone->TimeMinute()})
        EXPECT_TRUE(part == "0" || part.front() != '0') << part;
}

TEST_F(DeviceServicesTest, PaymentResultsReachTheLastRequestsHandlers) {
    engine::Application::set_platform(engine::Platform::Android);
    UseProfile(R"({"payment": {"result": "-2"}})");
    auto phone = PhoneManager::Instance();
    // The payment calls below pass this same name as the receiver of the answer, so the object
    // must really carry it.
    EXPECT_EQ(phone->gameObject()->name(), "GameLogic.PhoneManager");
    PhoneManager::AppPay(1, "app", "token", "GameLogic.PhoneManager", Recorder("ok1"), Recorder("fail1"),
                         Recorder("cancel1"));
    // A second request before the first answer replaces the three handlers.
    PhoneManager::AppPay(1, "app", "token", "GameLogic.PhoneManager", Recorder("ok2"), Recorder("fail2"),
                         Recorder("cancel2"));
    // Both answers must have been sent before the next check, or an empty `got` would prove
    // nothing and fewer than two might be pending.
    android_->WaitIdle();
    // Answers to a scene object wait for the main thread (the root pumps them every frame).
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(android::JavaBridge::DeliverPending(), 2u);
    // Each request gets its own answer, but the handlers belong to the PhoneManager and not to a
    // request. Both "-2" answers therefore run "cancel2", and "cancel1" is never called.
    EXPECT_EQ(got, (std::vector<std::string>{"cancel2", "cancel2"}));
    EXPECT_EQ(JavaCalls("com.merrow.kqt.AppPaySDK.InitPay"), 1) << "initialised once, then remembered";

    struct Case {
        const char* result;
        const char* handler;
    };
    // "0" is success, "-1" failure and "-2" cancelling; other text, such as "1" or "", calls no
    // handler.
    const Case cases[] = {{"0", "ok2"}, {"-1", "fail2"}, {"-2", "cancel2"}, {"1", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        got.clear();
        // An answer does not use up the handlers: the three from the second request have already
        // served two answers and serve these calls too.
        phone->PayCallBack(c.result);
        EXPECT_EQ(got.size(), c.handler ? 1u : 0u) << c.result;
        // A failed size check does not stop the test, so an empty `got` must not be indexed.
        if (c.handler && !got.empty()) {
            EXPECT_EQ(got[0], c.handler);
        }
    }
}

TEST_F(DeviceServicesTest, NoPaymentWhileThePaymentClassIsNotReady) {
    // This static flag outlives a test; left true by an earlier payment, it would let AppPay skip
    // InitPay.
    PhoneManager::initWXPay = false;
    engine::Application::set_platform(engine::Platform::Android);
    UseProfile(R"({"payment": {"initResult": false}})");
    // Null handlers will do here, since no PayReq goes out and so no answer comes back.
    PhoneManager::AppPay(1, "app", "token", "GameLogic.PhoneManager", nullptr, nullptr, nullptr);
    PhoneManager::AppPay(1, "app", "token", "GameLogic.PhoneManager", nullptr, nullptr, nullptr);
    EXPECT_EQ(JavaCalls("com.merrow.kqt.AppPaySDK.InitPay"), 2) << "asked again before each payment";
    EXPECT_EQ(JavaCalls("com.merrow.kqt.AppPaySDK.PayReq"), 0);
    // Off a phone nothing is asked.
    engine::Application::set_platform(engine::Platform::LinuxDesktop);
    PhoneManager::LocalTestAppPay(1, "app", "p", "key", "1", "b", "n", true, "GameLogic.PhoneManager", "x");
    // Still the two calls from before: the desktop request added none.
    EXPECT_EQ(JavaCalls("com.merrow.kqt.AppPaySDK.InitPay"), 2);
}

// A device-information class whose queries all fail, as a Java exception would.
class BrokenDeviceInfo : public android::JavaRuntime {
public:
    // Shares ownership of the real runtime, to which object calls and static fields are passed on.
    explicit BrokenDeviceInfo(std::shared_ptr<android::JavaRuntime> real) : real_(std::move(real)) {}
    android::JavaValue CallStatic(const std::string& c, const std::string& m,
                                  const std::vector<android::JavaValue>& a) override {
        // The Java object can still be fetched; the other static calls throw, so the getters
        // tested below must reach Java through CallStatic.
        if (m == "instance") return real_->CallStatic(c, m, a);
        throw android::JavaException("java.lang.SecurityException: " + m);
    }
    android::JavaValue Call(const android::JavaObject& o, const std::string& m,
                            const std::vector<android::JavaValue>& a) override {
        return real_->Call(o, m, a);
    }
    android::JavaValue GetStatic(const std::string& c, const std::string& f) override { return real_->GetStatic(c, f); }

private:
    std::shared_ptr<android::JavaRuntime> real_;
};

TEST_F(DeviceServicesTest, GuardedDeviceGettersFallBackToEmptyTheOthersThrow) {
    UseProfile(R"({"device": {"brand": "Marlin", "deviceId": "dev-9"}})");
    auto* info = AndroidDeviceInfo::Instance();
    EXPECT_EQ(info->GetDeviceBrand(), "Marlin");
    EXPECT_EQ(info->GetDeviceID(), "dev-9");
    // Swapped in under an `info` that has already answered once. The brand read above must now
    // come back empty, so a getter that remembered "Marlin" would fail.
    android::JavaBridge::Install(std::make_shared<BrokenDeviceInfo>(android_));
    using Getter = std::string (AndroidDeviceInfo::*)();
    // These catch the Java exception themselves, log it as one error each (seven getters, seven
    // lines) and return "".
    const Getter guarded[] = {&AndroidDeviceInfo::GetDeviceBrand,  &AndroidDeviceInfo::GetDeviceModel,
                              &AndroidDeviceInfo::GetSystemVersion, &AndroidDeviceInfo::GetScreenRatio,
                              &AndroidDeviceInfo::GetOperatorName,  &AndroidDeviceInfo::GetNetworkType,
                              &AndroidDeviceInfo::GetLocalIpAddress};
    for (auto getter : guarded) EXPECT_EQ((info->*getter)(), "");
    EXPECT_EQ(CountLogs(LogType::Error, "java.lang.SecurityException"), 7);
    // These let the exception out, so their callers have to be ready for it.
    const Getter unguarded[] = {&AndroidDeviceInfo::GetDeviceID, &AndroidDeviceInfo::GetIMEICode,
                                &AndroidDeviceInfo::GetAppName, &AndroidDeviceInfo::GetPastValue};
    for (auto getter : unguarded) EXPECT_THROW((info->*getter)(), android::JavaException);
    EXPECT_THROW(info->GetVersionCode(), android::JavaException);
}

TEST_F(DeviceServicesTest, NotchHeightFromTheJavaClass) {
    UseProfile(R"({"device": {"notchHeight": 88}})");
    EXPECT_EQ(NotchScreenUtil::Instance()->GetNotchHeight(), 88);
    // The class going away later: the query fails, is logged, and reads as 0.
    UseProfile(R"({"notchAvailable": false})");
    // The 88 read before must not stick: the height is asked for again on each call.
    EXPECT_EQ(NotchScreenUtil::Instance()->GetNotchHeight(), 0);
    EXPECT_EQ(CountLogs(LogType::Error, "NotchScreenUtil.getNotchHeight"), 1);
}

TEST_F(DeviceServicesTest, TheVoiceServiceIdentityIsADeploymentSetting) {
    using GameLogic::SpeakManager;
    EXPECT_STREQ(SpeakManager::Speaker_OnPlayerStartSpeak, "Speaker_OnPlayerStartSpeak");
    struct Case {
        const char* deploy;
        const char* appId;
        int warnings;
    };
    // The lower-case value of 32 hex digits is accepted. The same digits in upper case, or a JSON
    // number, give an empty id and one warning, while a missing key gives an empty id without a
    // warning.
    const Case cases[] = {
        {R"({"speakAppId": "0123456789abcdef0123456789abcdef"})", "0123456789abcdef0123456789abcdef", 0},
        {R"({"speakAppId": "0123456789ABCDEF0123456789ABCDEF"})", "", 1},
        {R"({"speakAppId": 12})", "", 1},
        {R"({})", "", 0},
    };
    for (const auto& c : cases) {
        WritePackaged("Resources/deploy.json", c.deploy);
        ClearLogs();
        // LoadAppId must overwrite the static appId even when the setting is refused, or the
        // second case would still see the first one's value.
        SpeakManager::LoadAppId();
        EXPECT_EQ(SpeakManager::appId, c.appId) << c.deploy;
        EXPECT_EQ(CountLogs(LogType::Warning, "speakAppId"), c.warnings) << c.deploy;
        EXPECT_EQ(AllLogs().find("ABCDEF"), std::string::npos) << "the value is never logged";
    }
}

}  // namespace
}  // namespace SDK
