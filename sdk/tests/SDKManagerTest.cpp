/*
 * Follows requests from SDKManager to the simulated Java activity and the answers back to the
 * registered handlers. Initialize attaches an AndroidProxy, through which requests such as Login
 * become Java calls. An answer method such as LoginCallback only queues a message in that proxy; a
 * later Engine::Step takes out one message and runs the handlers for it. A test therefore
 * initialises, registers its handlers, brings in the answers and then steps the engine before
 * looking at `got`.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "sdk/AndroidDeviceInfo.h"
#include "sdk/MessageDef.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkCustomEvent.h"
#include "sdk/tests/SdkTestFixture.h"

namespace SDK {
namespace {

using engine::LogType;

class SDKManagerTest : public marlin::testing::SdkTest {
protected:
    // A handler recording what it got, as "<field>:<data>".
    engine::CallablePtr Recorder(const std::string& field) {
        // A call without arguments is recorded as "login:?", so it cannot be mistaken for an empty
        // answer, "login:".
        return engine::MakeCallable([this, field](const engine::ValueArray& args) {
            got.push_back(field + ":" + (args.empty() ? std::string("?") : args[0].AsString()));
            return engine::Value();
        });
    }
    // Without "Init" in the profile the default answer would come.
    std::shared_ptr<SDKManager> Initialized(const std::string& profile = R"({"answers": {"Init": []}})") {
        // The profile must be in place first, because Initialize itself calls Init in Java. An
        // answer to that Init would sit at the head of the queue and shift each count of one
        // message per frame.
        UseProfile(profile);
        auto sdk = SDKManager::Instance();
        sdk->Initialize();
        return sdk;
    }
    std::vector<std::string> got;
};

TEST_F(SDKManagerTest, InitialisationAttachesTheProxyTouchesTheDeviceServicesAndAsksTheSdk) {
    auto sdk = SDKManager::Instance();
    EXPECT_EQ(sdk->gameObject()->name(), "SDK.SDKManager");
    EXPECT_FALSE(sdk->IsInit());
    // The manager exists as soon as it is asked for, but the proxy comes only with Initialize.
    EXPECT_EQ(SDKManager::proxy(), nullptr);
    UseProfile("{}");
    sdk->Initialize();
    EXPECT_TRUE(sdk->IsInit());
    ASSERT_NE(SDKManager::proxy(), nullptr);
    // The proxy is a component of the manager's own scene object, not an object of its own.
    EXPECT_EQ(sdk->gameObject()->GetComponent<AndroidProxy>(), SDKManager::proxy());
    EXPECT_EQ(CountLogs(LogType::Log, "设备信息初始化"), 2);
    EXPECT_EQ(JavaCalls("com.marlin.player.GameActivity.Init"), 1);
    // The device-information service lives for the process: an earlier test may have made it.
    EXPECT_FALSE(AndroidDeviceInfo::Instance()->jo.IsNull());
}

TEST_F(SDKManagerTest, AnswersReachTheirCallbackOnePerFrameInArrivalOrder) {
    auto sdk = Initialized();
    sdk->onInitLaunchCallback.push_back(Recorder("init"));
    sdk->onLoginCallback.push_back(Recorder("login"));
    sdk->onLoginCallback.push_back(Recorder("login2"));
    sdk->onMessageCallback.push_back(Recorder("message"));
    sdk->InitCallback("ready");
    sdk->LoginCallback("");
    sdk->MessageCallback("hello");
    EXPECT_TRUE(got.empty()) << "never during the call that brought the answer";
    // One frame takes one message, not one handler: the second frame below runs both login
    // handlers for the single login answer.
    engine::Engine::Step(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"init:ready"}));
    engine::Engine::Step(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"init:ready", "login:", "login2:"})) << "an empty answer is still delivered";
    engine::Engine::Step(0.02);
    EXPECT_EQ(got.back(), "message:hello");
    EXPECT_EQ(CountLogs(LogType::Log, "Helper : LoginCallback - data: "), 1);
    EXPECT_EQ(CountLogs(LogType::Log, "[PXSDK] PopMessage - this: "), 3);
    EXPECT_EQ(CountLogs(LogType::Log, ", msgId: 7, data: hello"), 1);
}

TEST_F(SDKManagerTest, AnswersThatFindNoHandlerAreConsumed) {
    struct Case {
        const char* label;
        bool sdkLogin;
        bool initialised;
        size_t leftQueued;
    };
    // With SDK login off the queue is not emptied, so the message stays. Before Initialize there
    // is no proxy and so no queue to hold it; only the log line remains.
    const Case cases[] = {
        {"no handler for the pay answer", true, true, 0},
        {"SDK login off: answers stay queued", false, true, 1},
        {"before Initialize: dropped after the log line", true, false, 0},
    };
    for (const auto& c : cases) {
        // The last case needs a null proxy, which the initialised case before it would otherwise
        // leave behind.
        FreshEngine();
        got.clear();
        ClearLogs();
        GameLogic::AppConst::isSDKLogin = c.sdkLogin;
        auto sdk = c.initialised ? Initialized() : SDKManager::Instance();
        sdk->PayCallback("paid");
        EXPECT_EQ(CountLogs(LogType::Log, "Helper : PayCallback - data: paid"), 1) << c.label;
        engine::Engine::Step(0.02);
        // Registered only after a frame has passed. With SDK login on, that frame has already used
        // up the message, so the handler must stay silent in the next one.
        sdk->onPayCallback.push_back(Recorder("pay"));
        engine::Engine::Step(0.02);
        EXPECT_TRUE(got.empty()) << c.label << ": a later handler does not get it";
        auto proxy = SDKManager::proxy();
        EXPECT_EQ(proxy ? proxy->messages->Count() : 0u, c.leftQueued) << c.label;
    }
}

TEST_F(SDKManagerTest, UnknownMessageIdsAreDroppedSilently) {
    auto sdk = Initialized();
    sdk->onInitLaunchCallback.push_back(Recorder("init"));
    // The unknown id still costs a frame: the first Step removes 99 and calls nobody, and "ok"
    // arrives with the second.
    SDKManager::proxy()->PushMessage(Message{99, "strange"});
    SDKManager::proxy()->PushMessage(Message{MessageDef::MSG_InitCallback, "ok"});
    engine::Engine::Step(0.02);
    EXPECT_TRUE(got.empty());
    engine::Engine::Step(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"init:ok"}));
    EXPECT_EQ(CountLogs(LogType::Warning) + CountLogs(LogType::Error), 0) << AllLogs();
}

TEST_F(SDKManagerTest, AnswersFromTheJavaSidesOwnThreadArriveThroughTheBridge) {
    auto sdk = Initialized(R"({"answers": {"Login": [{"callback": "LoginCallback", "data": "first"},
                                                      {"callback": "LoginCallback", "data": "second"}]}})");
    sdk->onLoginCallback.push_back(Recorder("login"));
    sdk->Login();
    // The answers come from another thread; without this wait the frames could run before they are
    // sent.
    android_->WaitIdle();
    // Two answers at one per frame need at least two frames; the third is slack.
    engine::Engine::StepFrames(3, 0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"login:first", "login:second"}));
}

// Several Java threads answer at once; every answer arrives, one per frame, each thread's in
// its own order. (Run again under ThreadSanitizer.)
TEST_F(SDKManagerTest, BurstsFromManyThreadsLoseNothingAndKeepEachThreadsOrder) {
    auto sdk = Initialized();
    sdk->onMessageCallback.push_back(Recorder("m"));
    constexpr int THREADS = 4;
    constexpr int EACH = 50;
    // Holds the threads back until all four exist, so that their sends overlap instead of running
    // one after another.
    std::atomic<bool> go{false};
    std::vector<std::thread> javaThreads;
    for (int t = 0; t < THREADS; ++t) {
        // `t` is copied because the loop goes on changing it; `go` is shared by reference and must
        // outlive the threads, which the joins below ensure.
        javaThreads.emplace_back([t, &go] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < EACH; ++i)
                android::JavaBridge::SendMessage("SDK.SDKManager", "MessageCallback", std::to_string(t) + "." + std::to_string(i));
        });
    }
    go = true;
    // Frames run while the answers come in.
    for (int frame = 0; frame < 20; ++frame) engine::Engine::Step(0.02);
    // After the joins all 200 answers have been sent, so the counts below no longer race with the
    // senders.
    for (auto& thread : javaThreads) thread.join();
    // The 20 frames so far delivered at most 20 of the 200 answers, so plenty are still waiting
    // and one more frame must add exactly one.
    size_t before = got.size();
    engine::Engine::Step(0.02);
    EXPECT_EQ(got.size(), before + 1) << "one answer per frame";
    // 200 further frames are more than enough for the rest.
    for (int frame = 0; frame < THREADS * EACH; ++frame) engine::Engine::Step(0.02);
    ASSERT_EQ(got.size(), static_cast<size_t>(THREADS * EACH));
    // The next number expected from each thread; threads may interleave freely, but each one's own
    // numbers must rise without a gap.
    std::vector<int> next(THREADS, 0);
    for (const auto& entry : got) {
        // An entry looks like "m:2.17": from position 2, stoi stops at the point and gives thread
        // 2; the text after the point gives answer 17.
        int t = std::stoi(entry.substr(2));
        int i = std::stoi(entry.substr(entry.find('.') + 1));
        EXPECT_EQ(i, next[t]) << entry;
        // Continues from the number seen, so one lost answer is reported once and not for each
        // entry after it.
        next[t] = i + 1;
    }
}

TEST_F(SDKManagerTest, RequestsBecomeTheirJavaCalls) {
    auto sdk = Initialized();
    struct Case {
        const char* java;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"Init", [&] { sdk->Init(); }},
        {"Login", [&] { sdk->Login(); }},
        {"Logout", [&] { sdk->Logout(); }},
        {"ExitGame", [&] { sdk->ExitGame(); }},
        {"Bind", [&] { sdk->Bind(); }},
        {"CustomerService", [&] { sdk->CustomerService(); }},
        {"Relation", [&] { sdk->Relation("friends"); }},
        {"Cancellation", [&] { sdk->Cancellation(); }},
        {"CDKey", [&] { sdk->CDKey("GIFT", "s1", "r1"); }},
        {"LoginPanel_Btn1", [&] { sdk->LoginPanel_Btn1(); }},
        {"LoginPanel_Btn2", [&] { sdk->LoginPanel_Btn2(); }},
        {"CustomEvent", [&] { sdk->CustomEvent(3, "step"); }},
        {"SubmitExtraData", [&] { sdk->SubmitExtraData(SDKSubmitExtraDataArgs{}); }},
        {"Pay", [&] { sdk->Pay(SDKPayArgs{}); }},
        {"IsSupportExit", [&] { sdk->IsSupportExit(); }},
        {"IsCDKey", [&] { sdk->IsCDKey(); }},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("com.marlin.player.GameActivity.") + c.java;
        // Compared as a difference, because Initialize has already called Init once.
        const int before = JavaCalls(name);
        c.request();
        EXPECT_EQ(JavaCalls(name), before + 1) << c.java;
    }
    // Counts calls of every name, so a call under an unexpected name would be noticed too.
    const size_t calls = android_->CallsMade().size();
    sdk->Community();
    EXPECT_EQ(sdk->GetPayOrderID(), "");
    EXPECT_EQ(android_->CallsMade().size(), calls) << "Community and GetPayOrderID make no Java call on Android";
}

TEST_F(SDKManagerTest, ThePaymentIsLoggedAndSentWithTheOrderIdLast) {
    // The simulated side fills {orderID} with the id it received, so "pay:order-9" shows that the
    // id arrived in the right argument.
    auto sdk = Initialized(R"({"answers": {"Init": [], "Pay": [{"callback": "PayCallback", "data": "{orderID}"}]}})");
    sdk->onPayCallback.push_back(Recorder("pay"));
    SDKPayArgs args;
    args.roleID = "r7";
    args.roleName = "Hero";
    args.coinNum = 60;
    args.productId = 1001;
    args.buyNum = 2;
    args.extension = "ext";
    args.payNotifyUrl = "http://notify";
    args.orderID = "order-9";
    sdk->Pay(args);
    android_->WaitIdle();
    engine::Engine::Step(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"pay:order-9"}));
    // One argument can feed several fields: roleID gives consumerId and roleId, roleName gives
    // consumerName and roleName, and coinNum appears as mhtCurrency. Unset texts stay empty, and
    // balance is 100 although the test sets none.
    EXPECT_EQ(CountLogs(LogType::Log,
                        "consumerId = r7,consumerName= Hero,mhtCurrency= 60,vipLevel= ,playerName= ,roleName= Hero,"
                        "roleId= r7,orderDec= ,amount= ,balance= 100,goodDec= ,count= 2,goodsId= 1001,ext= ext,"
                        "orderID= order-9"),
              1)
        << AllLogs();
}

TEST_F(SDKManagerTest, WithoutAProxyRequestsDoNothing) {
    // Initialize is left out on purpose: without a proxy, requests return quietly and the two
    // queries answer false.
    auto sdk = SDKManager::Instance();
    sdk->Login();
    EXPECT_FALSE(sdk->IsSupportExit());
    EXPECT_FALSE(sdk->IsCDKey());
    EXPECT_EQ(CountLogs(LogType::Error), 0);
}

TEST_F(SDKManagerTest, AFailingJavaCallReachesTheCaller) {
    auto sdk = Initialized();
    // Taken away only after Initialize, which needs the Java side. Neither the proxy nor the
    // manager may swallow the exception that follows.
    android::JavaBridge::Install(nullptr);
    EXPECT_THROW(sdk->Login(), android::JavaException);
}

TEST_F(SDKManagerTest, CustomEventsGoOutOnlyWithSdkLogin) {
    auto sdk = Initialized();
    const std::string name = "com.marlin.player.GameActivity.CustomEvent";
    SdkCustomEvent::CustomEvent("游戏激活");
    EXPECT_EQ(JavaCalls(name), 1);
    // The flag is read at each event, so switching it off takes effect at once and the count stays
    // at 1.
    GameLogic::AppConst::isSDKLogin = false;
    SdkCustomEvent::CustomEvent("热更结束");
    EXPECT_EQ(JavaCalls(name), 1);
}

TEST_F(SDKManagerTest, ServerDataAndDebugTextGoWhereTheyBelong) {
    auto sdk = SDKManager::Instance();
    std::vector<std::string> steps;
    SDKManager::severDataReporter.Install([&](const std::string& step) { steps.push_back(step); });
    sdk->SetSeverData("7");
    // The reporter is static and its function refers to the local `steps`, so it must be removed
    // before the test returns.
    SDKManager::severDataReporter.Reset();
    EXPECT_EQ(steps, (std::vector<std::string>{"7"}));
    sdk->DebugSdk("x");
    // Debug text is logged at error level, so it counts as an error in tests that expect none.
    EXPECT_EQ(CountLogs(LogType::Error, "Helper : SDKDebug - data: x"), 1);
}

}  // namespace
}  // namespace SDK
