/*
 * Drives the log uploader through the engine's own logging calls and checks what it would send.
 * The fixture replaces the two senders with lambdas that record into posts and gets, so each test
 * logs something and then inspects those vectors. Uploads need a version record with a logUrl, SDK
 * login switched on and a user id, so tests write the record first, then call Init, then log in.
 * Analytics steps go through the other sender and are checked as complete addresses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/AppConst.h"
#include "app/GameManager.h"
#include "app/tests/CoreTestFixture.h"
#include "diagnostics/SendLogToServer.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

using engine::LogType;

class SendLogToServerTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SendLogToServer::ResetForTests();
        GameLogic::AppConst::isSDKLogin = true;
        // Address and data are joined with one space, which is why the expected strings read "/err
        // uid;...". The lambda captures this, so TearDown has to take it out again before the
        // fixture is gone.
        SendLogToServer::jsonPoster.Install([this](const std::string& url, const std::string& data) {
            posts.push_back(url + " " + data);
            // The network layer's failure line for this address, as a failing upload writes it.
            if (failUploads) engine::Debug::LogError("url::" + url + " HttpPost Error:    connection refused");
        });
        SendLogToServer::androidDataSender.Install([this](const std::string& url) { gets.push_back(url); });
    }
    void TearDown() override {
        SendLogToServer::ResetForTests();
        SendLogToServer::jsonPoster.Reset();
        SendLogToServer::androidDataSender.Reset();
        android::JavaBridge::ResetForTests();
        CoreTest::TearDown();
    }
    void Version(const std::string& json) { WritePackaged("Resources/version.txt", json); }
    void LogIn() { GameLogic::GameManager::Instance()->SetUid("u-1"); }

    std::vector<std::string> posts;
    std::vector<std::string> gets;
    bool failUploads = false;
};

const char* VERSION = R"({"version": "1.2.3", "subChannel": "sub-9", "channel": "main", "logUrl": "http://127.0.0.1:1/err"})";

// Five lines are logged and two arrive: the first error comes before the login, and the plain line
// and the warning have the wrong type.
TEST_F(SendLogToServerTest, OnlyErrorsAndExceptionsAfterLoginAreUploaded) {
    Version(VERSION);
    SendLogToServer::Init();
    engine::Debug::LogError("before login");
    LogIn();
    engine::Debug::Log("plain");
    engine::Debug::LogWarning("warned");
    engine::Debug::LogError("broke");
    engine::Debug::Write(LogType::Exception, "threw", "at Game.lua:3");
    ASSERT_EQ(posts.size(), 2u) << AllLogs();
    // The message is followed by a line break and the stack, which is empty here, hence
    // "broke\r\n;". The channel id comes from subChannel, not channel. The comparison stops at
    // "dateTime;" because the time differs with each run.
    EXPECT_TRUE(posts[0].starts_with("http://127.0.0.1:1/err uid;u-1;channelId;sub-9;logType;0;log;broke\r\n;version;1.2.3;"
                                     "deviceModel;Marlin Headless;dateTime;"))
        << posts[0];
    // An exception is sent as logType 4 where the error above was 0, and its stack follows the
    // message.
    EXPECT_NE(posts[1].find(";logType;4;log;threw\r\nat Game.lua:3;"), std::string::npos) << posts[1];
    for (const auto& post : posts) EXPECT_EQ(post.find("before login"), std::string::npos);
}

TEST_F(SendLogToServerTest, WhatIsNeverUploaded) {
    struct Case {
        const char* label;
        const char* version;
        bool sdkLogin;
    };
    // Each row breaks one condition. The last keeps the full version record, so only the login
    // switch can be what prevents the upload.
    const Case cases[] = {
        {"no logUrl", R"({"version": "1"})", true},
        {"empty logUrl", R"({"logUrl": ""})", true},
        {"no version record", nullptr, true},
        {"SDK login off", VERSION, false},
    };
    for (const auto& c : cases) {
        FreshEngine();
        SendLogToServer::ResetForTests();
        posts.clear();
        // Removes the record a previous round wrote; otherwise the row without one would find the
        // old file.
        std::filesystem::remove(root_ / "Data/StreamingAssets/Android/Resources/version.txt");
        if (c.version) Version(c.version);
        GameLogic::AppConst::isSDKLogin = c.sdkLogin;
        SendLogToServer::Init();
        LogIn();
        engine::Debug::LogError("broke");
        EXPECT_TRUE(posts.empty()) << c.label;
    }
}

TEST_F(SendLogToServerTest, AFailingUploadDoesNotStartAnother) {
    Version(VERSION);
    SendLogToServer::Init();
    LogIn();
    failUploads = true;
    // The recording poster logs its own error while this upload is still running. If that line
    // were uploaded too, the poster would be entered again and log again, without end.
    engine::Debug::LogError("broke");
    EXPECT_EQ(posts.size(), 1u) << "the upload's own failure line is not uploaded";
    // The same failure line written later (the network layer answers on a later frame).
    engine::Debug::LogError("url::http://127.0.0.1:1/err HttpPost Error:    timed out");
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(SendLogToServerTest, LinesFromWorkerThreadsAreNotUploaded) {
    Version(VERSION);
    SendLogToServer::Init();
    LogIn();
    std::thread worker([] { engine::Debug::LogError("downloader failed"); });
    worker.join();
    // Posts must still be empty after this step, so the line is refused because of the thread it
    // came from, not because it has yet to be delivered.
    engine::Engine::Step(0.02);  // the worker's line reaches the listeners now
    EXPECT_TRUE(posts.empty());
    // Counter-check: the same setup does upload a main thread error, so the empty result above
    // means something.
    engine::Debug::LogError("main failed");
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(SendLogToServerTest, TimesBecomeUnixMilliseconds) {
    using std::chrono::system_clock;
    struct Case {
        system_clock::time_point time;
        int64_t ms;
    };
    const Case cases[] = {
        {system_clock::time_point{}, 0},
        {system_clock::time_point{} + std::chrono::seconds(1), 1000},
        {system_clock::time_point{} + std::chrono::milliseconds(1700000000123), 1700000000123},
    };
    for (const auto& c : cases) EXPECT_EQ(SendLogToServer::DateTimeToJavaLongTime(c.time), c.ms);
    EXPECT_EQ(SendLogToServer::toUValue, 621355968000000000);
}

TEST_F(SendLogToServerTest, TheAnalyticsStepCarriesTheDeviceAndChannel) {
    Version(VERSION);
    GameLogic::AppConst::ToServerAddr = "http://127.0.0.1:9091/log";
    android::DeviceProfile profile;
    // With host facts off and a fixed device id, the expected address is the same on every
    // machine.
    profile.useHostFacts = false;
    profile.device.deviceId = "dev-42";
    android::JavaBridge::Install(std::make_shared<android::SimulatedAndroid>(profile));
    SendLogToServer::SetAnalytics("2");
    ASSERT_EQ(gets.size(), 1u);
    // Here param1 is the record's channel ("main"), while error uploads carry subChannel
    // ("sub-9").
    EXPECT_EQ(gets[0], "http://127.0.0.1:9091/log?param0=dev-42&param1=main&param2=2");
    // A deployment without a log server sends no analytics.
    GameLogic::AppConst::ToServerAddr.clear();
    SendLogToServer::SetAnalytics("3");
    EXPECT_EQ(gets.size(), 1u);
    EXPECT_EQ(CountLogs(LogType::Log, "no analytics address; step 3 not sent"), 1);
}

}  // namespace
