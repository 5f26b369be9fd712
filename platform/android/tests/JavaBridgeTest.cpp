/*
 * Tests the bridge from both ends: calls going out to a recording Java side, and messages coming
 * back from a second thread. The bridge and the engine keep global state, so the fixture resets
 * both around each test and collects log lines through a sink. The message tests join the sending
 * thread before they check anything, so what they see does not depend on timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/android/JavaBridge.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace android {
namespace {

// A Java side that records what it was asked and answers with a fixed value.
class RecordingRuntime : public JavaRuntime {
public:
    JavaValue CallStatic(const std::string& c, const std::string& m, const std::vector<JavaValue>& a) override {
        // The separator tells the call kinds apart: "." for static, "#" for instance and ":" for a
        // field. The number is the argument count, so a static call with three arguments ends in
        // "/3".
        calls.push_back(c + "." + m + "/" + std::to_string(a.size()));
        return answer;
    }
    JavaValue Call(const JavaObject& o, const std::string& m, const std::vector<JavaValue>& a) override {
        calls.push_back(o.className + "#" + m + "/" + std::to_string(a.size()));
        return answer;
    }
    JavaValue GetStatic(const std::string& c, const std::string& f) override {
        calls.push_back(c + ":" + f);
        // Fixed regardless of `answer`, so CurrentActivity keeps working while a test changes what
        // the methods return.
        return JavaObject{"Activity", 7};
    }
    std::vector<std::string> calls;
    JavaValue answer;
};

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        JavaBridge::ResetForTests();
        // Added after the resets, so lines_ starts without anything they might log.
        sink_ = engine::Debug::AddSink([this](engine::LogType, const std::string& m) { lines_.push_back(m); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        engine::Debug::RemoveSink(sink_);
        JavaBridge::ResetForTests();
        engine::Engine::Reset();
    }
    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(JavaBridgeTest, WithoutAJavaSideEveryCallThrows) {
    EXPECT_THROW(JavaBridge::CallStatic("a.B", "m"), JavaException);
    EXPECT_THROW(JavaBridge::CurrentActivity(), JavaException);
    // The handle is not null, so the exception comes from the missing Java side and not from the
    // null-object check.
    EXPECT_THROW(JavaBridge::Call(JavaObject{"a.B", 1}, "m"), JavaException);
}

TEST_F(JavaBridgeTest, TypedResultsOfTheWrongKindThrow) {
    auto runtime = std::make_shared<RecordingRuntime>();
    JavaBridge::Install(runtime);
    // One int answer serves three reads: as int it gives 12, as String or bool it throws, because
    // a typed result is not converted between these kinds.
    runtime->answer = JavaValue(int32_t{12});
    EXPECT_EQ(JavaBridge::CallStaticAs<int32_t>("a.B", "count"), 12);
    EXPECT_THROW(JavaBridge::CallStaticAs<std::string>("a.B", "name"), JavaException);
    EXPECT_THROW(JavaBridge::CallStaticAs<bool>("a.B", "flag"), JavaException);
    runtime->answer = JavaValue();  // a Java null String reads as ""
    EXPECT_EQ(JavaBridge::CallStaticAs<std::string>("a.B", "name"), "");
    EXPECT_EQ(JavaBridge::CurrentActivity(), (JavaObject{"Activity", 7}));
    // A call on a null object never reaches the Java side.
    auto before = runtime->calls.size();
    // Compares counts around the call, since the earlier calls in this test have already filled
    // the list.
    EXPECT_THROW(JavaBridge::Call(JavaObject{}, "Init"), JavaException);
    EXPECT_EQ(runtime->calls.size(), before);
}

TEST_F(JavaBridgeTest, CallsAreLoggedWithSecretsMaskedOnlyWhileTheSwitchIsOn) {
    JavaBridge::Install(std::make_shared<RecordingRuntime>());
    bool on = false;
    // Captured by reference, so setting `on` later changes what the installed switch answers
    // without installing it again.
    JavaBridge::SetCallLogSwitch([&] { return on; });
    JavaBridge::CallStatic("pay.Sdk", "PayReq", {int32_t{1}, "app", JavaValue::Secret("token-123")});
    EXPECT_TRUE(lines_.empty());
    on = true;
    // The extra fourth argument makes this call differ from the silent one, so the expected line
    // can only come from here.
    JavaBridge::CallStatic("pay.Sdk", "PayReq", {int32_t{1}, "app", JavaValue::Secret("token-123"), true});
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "[Java] pay.Sdk.PayReq(1, \"app\", ***, true)");
    EXPECT_EQ(lines_[0].find("token-123"), std::string::npos);
}

// A scene component that keeps what it is sent. The handler name given in Awake must equal the
// method name used in SendMessage, or the message does not reach it.
class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> got;

protected:
    void Awake() override {
        RegisterMessageHandler("OnAnswer", [this](const std::string& a) { got.push_back(a); });
    }
};

TEST_F(JavaBridgeTest, MessagesForSceneObjectsWaitForTheMainThreadInOrder) {
    auto receiver = engine::GameObject::Create("Target")->AddComponent<Receiver>();
    std::thread javaThread([] {
        for (int i = 0; i < 3; ++i) JavaBridge::SendMessage("Target", "OnAnswer", "a" + std::to_string(i));
    });
    // After the join the three messages have been sent and no other thread is running in the test,
    // so an empty `got` shows that they were queued and not delivered on the sending thread.
    javaThread.join();
    EXPECT_TRUE(receiver->got.empty()) << "delivered off the main thread";
    EXPECT_EQ(JavaBridge::DeliverPending(), 3u);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"a0", "a1", "a2"}));
    // The first delivery emptied the queue, so a second one finds nothing to repeat.
    EXPECT_EQ(JavaBridge::DeliverPending(), 0u);
}

TEST_F(JavaBridgeTest, AnyThreadReceiversRunOnTheSendingThread) {
    // A default id stands for no thread, so it can equal `sender` only if the receiver really ran
    // and stored its own.
    std::thread::id ranOn;
    JavaBridge::SetAnyThreadReceiver("SDK", "InitCallback", [&](const std::string&) { ranOn = std::this_thread::get_id(); });
    std::thread::id sender;
    std::thread javaThread([&] {
        sender = std::this_thread::get_id();
        JavaBridge::SendMessage("SDK", "InitCallback", "ok");
    });
    javaThread.join();
    EXPECT_EQ(ranOn, sender);
    // The receiver consumed the message directly, so nothing was queued as well.
    EXPECT_EQ(JavaBridge::DeliverPending(), 0u);
    JavaBridge::RemoveAnyThreadReceiver("SDK", "InitCallback");
    // Sent from the main thread this time, yet still queued. The test creates no "SDK" object, so
    // the count of 1 covers a message taken from the queue even without a target.
    JavaBridge::SendMessage("SDK", "InitCallback", "later");
    EXPECT_EQ(JavaBridge::DeliverPending(), 1u) << "without a receiver the message waits for the main thread";
}

}  // namespace
}  // namespace android
