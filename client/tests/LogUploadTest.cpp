/*
 * Checks the log uploads end to end against a local HTTP server. The fixture points the game at
 * that server, and its handlers store each request as one line of text; the tests trigger uploads,
 * step engine frames and compare what has arrived. The server answers on its own threads, so the
 * stored lines are shared under a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppConst.h"
#include "app/GameManager.h"
#include "app/tests/CoreTestFixture.h"
#include "client/App.h"
#include "diagnostics/SendLogToServer.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;
using engine::LogType;

// The root's uploads against a log server on 127.0.0.1: the analytics GET and the error POST.
class LogUploadTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SendLogToServer::ResetForTests();
        server_.server().Get("/log", [this](const httplib::Request& req, httplib::Response& res) {
            Record("GET " + req.target);
            res.set_content("ok", "text/plain");
        });
        server_.server().Post("/err", [this](const httplib::Request& req, httplib::Response& res) {
            Record("POST " + req.body);
            res.set_content("ok", "text/plain");
        });
        ASSERT_TRUE(server_.Start());
        base_ = "http://127.0.0.1:" + std::to_string(server_.port());
        android::DeviceProfile profile;
        // Host facts are off and the device id is fixed, so param0 of the analytics request is the
        // same on each machine.
        profile.useHostFacts = false;
        profile.device.deviceId = "dev-7";
        android::JavaBridge::Install(std::make_shared<android::SimulatedAndroid>(profile));
        App::InstallSeams();
        GameLogic::AppConst::isSDKLogin = true;
    }
    void TearDown() override {
        SendLogToServer::ResetForTests();
        android::JavaBridge::ResetForTests();
        CoreTest::TearDown();
        // The handlers use got_ and mutex_, which are declared after server_ and so are destroyed
        // before it; the server has to be stopped here, while they still exist.
        server_.Stop();
    }
    void Record(const std::string& line) {
        std::lock_guard lock(mutex_);
        got_.push_back(line);
    }
    std::vector<std::string> Got() {
        std::lock_guard lock(mutex_);
        return got_;
    }
    // Runs frames until the server has seen `count` requests, for at most ten seconds.
    void WaitForRequests(size_t count) {
        // The limit is real time, while each step advances the engine by 0.02 s. Running out of
        // time is not reported here; the caller's check of the request count does that.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (Got().size() < count && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
    }

    testing_http::LocalHttpServer server_;
    std::string base_;
    std::mutex mutex_;  // guards: got_
    std::vector<std::string> got_;
};

TEST_F(LogUploadTest, AnalyticsStepsAndErrorsAfterLoginReachTheLogServer) {
    WritePackaged("Resources/version.txt",
                  R"({"version": "1.0.4", "subChannel": "sub", "channel": "main", "logUrl": ")" + base_ + R"(/err"})");
    GameLogic::AppConst::ToServerAddr = base_ + "/log";
    SendLogToServer::SetAnalytics("2");
    // Waiting for the GET before the error is logged fixes the order: got[0] is the analytics
    // step, got[1] the error.
    WaitForRequests(1);
    SendLogToServer::Init();
    GameLogic::GameManager::Instance()->SetUid("test-player");
    engine::Debug::LogError("boom");
    WaitForRequests(2);
    auto got = Got();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "GET /log?param0=dev-7&param1=main&param2=2");
    EXPECT_TRUE(got[1].starts_with("POST {")) << got[1];
    // The body is searched as raw JSON text, so the line break shows as the escaped characters
    // \r\n. Only the key of dateTime is checked, as its value changes from run to run.
    for (const char* part : {"\"uid\":\"test-player\"", "\"channelId\":\"sub\"", "\"logType\":\"0\"",
                             "\"log\":\"boom\\r\\n\"", "\"version\":\"1.0.4\"", "\"dateTime\":\""})
        EXPECT_NE(got[1].find(part), std::string::npos) << part << " in " << got[1];
}

TEST_F(LogUploadTest, AnUploadToADeadServerLogsNoErrorAndIsNotRepeated) {
    server_.Stop();
    WritePackaged("Resources/version.txt", R"({"logUrl": ")" + base_ + R"(/err"})");
    SendLogToServer::Init();
    GameLogic::GameManager::Instance()->SetUid("test-player");
    engine::Debug::LogError("boom");
    // Counted after the line, so the logged error itself is in the baseline. A failed upload that
    // logged an error would raise the count and could itself be uploaded, again and again.
    const int errorsAfterTheLine = CountLogs(LogType::Error);
    for (int frame = 0; frame < 100; ++frame) {
        engine::Engine::Step(0.02);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(CountLogs(LogType::Error), errorsAfterTheLine) << AllLogs();
}

}  // namespace
