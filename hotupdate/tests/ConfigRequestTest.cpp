// The two signed configuration requests against a real local server: the screen's
// configuration step and the package check, their bodies, signs, logs and failure states.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "app/DeploymentSettings.h"
#include "app/FileToCRC32.h"
#include "app/MiniJSON.h"
#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/GameUpdateManager.h"
#include "hotupdate/SliderCtrl.h"
#include "hotupdate/RequestSigner.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/tests/UpdateScreenFixture.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace {

using GameLogic::more_language;
using GameLogic::RequestSigner;
using ResUpdate::GameUpdateState;

// The length matters: the deployment settings accept this salt, while
// SaltOfTheWrongShapeIsLeftEmpty shows one of 24 characters being dropped.
constexpr const char* SALT = "test-salt-0123456789abc";  // 23 characters

// One configuration endpoint: answers with the status and text set by the test and keeps what
// it was sent.
class ConfigServer {
public:
    // The handler runs on a thread of the HTTP server while the test sets answers and reads bodies
    // on its own, hence the lock on both sides. The body is kept before the answer goes out, so a
    // test that has seen the answer also finds the request.
    ConfigServer() {
        server_.server().Post("/config", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            bodies_.push_back(req.body);
            contentTypes_.push_back(req.get_header_value("Content-Type"));
            res.status = status_;
            res.set_content(answer_, "application/json");
        });
    }
    bool Start() { return server_.Start(); }
    std::string Url() const { return server_.Url("/config"); }
    void Answer(int status, std::string text) {
        std::lock_guard lock(mutex_);
        status_ = status;
        answer_ = std::move(text);
    }
    // Returns a copy, so a test can index and compare it without holding the lock while further
    // requests arrive.
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::vector<std::string> ContentTypes() {
        std::lock_guard lock(mutex_);
        return contentTypes_;
    }

private:
    testing_http::LocalHttpServer server_;
    std::mutex mutex_;  // guards everything below
    int status_ = 200;
    std::string answer_ = "{}";
    std::vector<std::string> bodies_;
    std::vector<std::string> contentTypes_;
};

// Adds a live configuration endpoint to the update screen's fixture, with deployment settings that
// point at it. Tests drive frames themselves, because answers arrive in real time while the engine
// advances only when stepped.
class ConfigRequestTest : public marlin::testing::UpdateScreenTest {
protected:
    void SetUp() override {
        UpdateScreenTest::SetUp();
        // The server must be running before ApplyDeployment asks it for the address to put in the
        // settings.
        ASSERT_TRUE(server.Start());
        ApplyDeployment();
    }
    // The salt and both endpoints (the local server) as the deployment's settings.
    void ApplyDeployment() {
        // Both endpoints share one address, so the screen's request and the package check land in
        // the same list of bodies and are told apart by their content, such as the "operate"
        // member.
        engine::Value deploy = MiniJSON::jsonDecode(std::string(R"({"signingSalt": ")") + SALT +
                                                    R"(", "downloadApkUrl": ")" + server.Url() +
                                                    R"(", "gameVersionUrl": ")" + server.Url() + R"("})");
        GameLogic::DeploymentSettings::Apply(deploy);
    }
    void TearDown() override {
        // Operations still pending are dropped before the base fixture takes down what they might
        // report to.
        engine::AsyncOperation::ClearAll();
        UpdateScreenTest::TearDown();
    }

    // Runs frames until `done` or ten seconds of real time.
    template <class Pred>
    bool FramesUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // The limit is measured on the real clock, since the local server answers in real time.
        // Each turn advances the engine by 0.02 seconds and sleeps one millisecond, so engine time
        // may run well ahead of the clock.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Step(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the last frame before the deadline still counts.
        return done();
    }

    // Every logged line, for checks that the salt and signs stay out of the log.
    std::string EveryLine() { return AllLogs(); }

    ConfigServer server;
};

// Pins the exact bytes of both requests, as a changed space or prefix would alter what the server
// receives. The screen's signed text starts with "time=" and its JSON carries the time as a
// number; the package check signs the bare number and sends it as a string.
TEST_F(ConfigRequestTest, SignedTextsEndWithTheSalt) {
    EXPECT_EQ(RequestSigner::ScreenConfigSignedText(1700000000), std::string("time=1700000000&") + SALT);
    EXPECT_EQ(RequestSigner::AppInfoSignedText(1700000000), std::string("1700000000&") + SALT);

    const auto screen = RequestSigner::ScreenConfigBody(1700000000);
    EXPECT_EQ(screen.sign, GameCore::FileToCRC32::GetStrCRC32(std::string("time=1700000000&") + SALT));
    EXPECT_EQ(screen.json, R"({"time":1700000000, "sign":")" + screen.sign + R"("})");
    // The delimiter x is needed because the text itself contains a closing parenthesis followed by
    // a quote, which would end a plain raw string.
    EXPECT_EQ(screen.loggedJson, R"x({"time":1700000000, "sign":"(hidden)"})x");

    const auto app = RequestSigner::AppInfoBody(1700000000);
    EXPECT_EQ(app.sign, GameCore::FileToCRC32::GetStrCRC32(std::string("1700000000&") + SALT));
    EXPECT_EQ(app.json, R"({"operate":"appInfo", "time":"1700000000", "sign":")" + app.sign + R"("})");
}

TEST_F(ConfigRequestTest, PostServerInfoLogsNeitherTheSaltNorTheSign) {
    const std::string body = GameLogic::UpdateManager::Instance()->PostServerInfo();
    const engine::Value decoded = MiniJSON::jsonDecode(body);
    ASSERT_TRUE(decoded.IsObject()) << body;
    const int64_t time = decoded["time"].AsInt();
    // The time is read inside PostServerInfo, so the test can only ask for a value within two
    // seconds of its own clock.
    EXPECT_NEAR(static_cast<double>(time),
                static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()),
                2.0);
    // The expected sign is computed from the time found in the body, which keeps the check exact
    // whatever second the call fell in.
    EXPECT_EQ(decoded["sign"].AsString(), RequestSigner::Sign(RequestSigner::ScreenConfigSignedText(time)));
    EXPECT_EQ(CountLogs(engine::LogType::Log, "sign===(hidden)"), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "url==="), 1);
    EXPECT_EQ(EveryLine().find(SALT), std::string::npos);
    EXPECT_EQ(EveryLine().find(decoded["sign"].AsString()), std::string::npos);
}

TEST_F(ConfigRequestTest, SaltOfTheWrongShapeIsLeftEmpty) {
    // Too short, one character too long, the right length but with spaces, and empty: each has to
    // give an empty salt and exactly one warning.
    for (const char* salt : {"short", "test-salt-0123456789abcd", "test salt 0123456789abc", ""}) {
        engine::Value deploy(engine::ValueObject{});
        deploy.MutableObject().Set("signingSalt", engine::Value(salt));
        ClearLogs();
        GameLogic::DeploymentSettings::Apply(deploy);
        EXPECT_TRUE(GameLogic::AppConst::SigningSalt().empty()) << salt;
        EXPECT_EQ(CountLogs(engine::LogType::Warning, "signingSalt"), 1) << salt;
        // The empty text is found in any string, so the search for the value would fail for it
        // without telling anything.
        if (*salt) {
            EXPECT_EQ(EveryLine().find(salt), std::string::npos) << "the value itself is never logged";
        }
    }
}

TEST_F(ConfigRequestTest, PackageCheckPostsTheSignedBodyAndLogsTheAnswer) {
    ResUpdate::UpdateConfigs::GameVersionUrl = server.Url();
    server.Answer(200, R"({"version": "2"})");
    std::vector<GameUpdateState> states;
    auto manager = ResUpdate::GameUpdateManager::Instance();
    manager->BeginUpdate([&](bool, GameUpdateState state, const engine::Value&) { states.push_back(state); });
    // This answer leads to no further state report, so the log line is the sign that it has
    // arrived.
    ASSERT_TRUE(FramesUntil([&] { return CountLogs(engine::LogType::Log, "===>GetAppConfigs:") > 0; })) << AllLogs();
    EXPECT_EQ(CountLogs(engine::LogType::Log,
                        "ResUpdate.GameUpdateManager==" + server.Url() + R"(===>GetAppConfigs:{"version": "2"})"),
              1);
    Frames(2);
    // The two extra frames give a late report the chance to show up; the starting state must
    // remain the only one.
    EXPECT_EQ(states, std::vector<GameUpdateState>{GameUpdateState::DownLoadGameConfigs});
    ASSERT_EQ(server.Bodies().size(), 1u);
    const engine::Value sent = MiniJSON::jsonDecode(server.Bodies()[0]);
    EXPECT_EQ(sent["operate"].AsString(), "appInfo");
    // The package check sends its time as a string, so that string goes straight into the signed
    // text in front of "&" and the salt.
    EXPECT_EQ(sent["sign"].AsString(), RequestSigner::Sign(sent["time"].AsString() + "&" + SALT));
    EXPECT_EQ(server.ContentTypes()[0], "application/json");
    // The manager keeps the decoded request in `appJsonInfo`, not the server's answer, which has
    // no "operate" member.
    EXPECT_EQ(manager->appJsonInfo["operate"].AsString(), "appInfo");
    EXPECT_EQ(EveryLine().find(SALT), std::string::npos);
    EXPECT_EQ(EveryLine().find(sent["sign"].AsString()), std::string::npos);
}

TEST_F(ConfigRequestTest, AFailedPackageCheckFinishesAndDropsTheListener) {
    ResUpdate::UpdateConfigs::GameVersionUrl = server.Url();
    server.Answer(500, "down");
    std::vector<std::pair<bool, GameUpdateState>> reports;
    auto manager = ResUpdate::GameUpdateManager::Instance();
    manager->BeginUpdate([&](bool finished, GameUpdateState state, const engine::Value&) {
        reports.emplace_back(finished, state);
    });
    // Two reports are expected, the start and the failure; waiting for the second covers the whole
    // round trip to the server.
    ASSERT_TRUE(FramesUntil([&] { return reports.size() >= 2; })) << AllLogs();
    EXPECT_EQ(reports, (std::vector<std::pair<bool, GameUpdateState>>{{false, GameUpdateState::DownLoadGameConfigs},
                                                                     {true, GameUpdateState::DownLoadGameConfigsFailed}}));
    EXPECT_EQ(CountLogs(engine::LogType::Error, server.Url() + "--------------error:: "), 1) << AllLogs();
    EXPECT_FALSE(manager->gameUpdateAction);
    // The failure was reported as finished, which cleared the listener, so this later state must
    // reach nobody and the count stays at two.
    manager->SetUpdateState(false, GameUpdateState::NeedUpdateApp);
    Frames(2);
    EXPECT_EQ(reports.size(), 2u) << "no listener after a finishing report";
}

// Calls the download hooks directly, without a download, and checks which of them lead to a report
// and when. A finished download that succeeded adds no report of its own: the expected list holds
// just the progress and the later failure.
TEST_F(ConfigRequestTest, PackageDownloadHooksReportThroughTheMainThread) {
    auto manager = ResUpdate::GameUpdateManager::Instance();
    std::vector<std::pair<bool, GameUpdateState>> reports;
    manager->gameUpdateAction = [&](bool finished, GameUpdateState state, const engine::Value&) {
        reports.emplace_back(finished, state);
    };
    ResUpdate::DownLoadProgress progress;
    progress.UpdateProgress(1048576, 2097152, 10);
    manager->DownLoadApkProgresCallBack("app.apk", progress);
    manager->DownLoadApkFinishCallBack("app.apk", true);
    // The hooks only queue their reports; the listener hears of them in the next frame.
    EXPECT_TRUE(reports.empty()) << "reports wait for the main-thread pass";
    Frames(1);
    manager->DownLoadApkFinishCallBack("app.apk", false);
    Frames(1);
    EXPECT_EQ(reports, (std::vector<std::pair<bool, GameUpdateState>>{{false, GameUpdateState::DownLoadAPKProgress},
                                                                     {true, GameUpdateState::DownLoadAPKFailed}}));
    engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // On mobile data the answer follows the argument: false refuses it and true allows it.
    EXPECT_FALSE(manager->IsNetWorkReachable(false));
    EXPECT_TRUE(manager->IsNetWorkReachable(true));
    engine::Application::set_internetReachability(engine::NetworkReachability::NotReachable);
    // With no network at all the answer is still true, so the method singles out mobile data and
    // does not prove that a connection exists.
    EXPECT_TRUE(manager->IsNetWorkReachable(false));
}

TEST_F(ConfigRequestTest, UpdateAppDependsOnThePlatform) {
    struct Case {
        engine::Platform platform;
        bool quits;
        bool reportsSuccess;
    };
    // The rows expect iOS to ask the application to quit, Android to do neither, and the desktop
    // to report success at once.
    const Case cases[] = {
        {engine::Platform::IOS, true, false},
        {engine::Platform::Android, false, false},
        {engine::Platform::LinuxDesktop, false, true},
    };
    for (const auto& c : cases) {
        // A quit request or a listener from the previous platform would spoil the next row, so
        // each starts from a fresh world and fetches the manager after that.
        FreshScreenWorld();
        engine::Application::set_platform(c.platform);
        auto manager = ResUpdate::GameUpdateManager::Instance();
        int successes = 0;
        manager->gameUpdateAction = [&](bool, GameUpdateState state, const engine::Value&) {
            // The comparison adds 1 for a success and 0 for other states, so a repeated success
            // would show up as 2.
            successes += state == GameUpdateState::Success;
        };
        manager->UpdateApp();
        Frames(1);
        EXPECT_EQ(engine::Application::isQuitRequested(), c.quits) << static_cast<int>(c.platform);
        EXPECT_EQ(successes, c.reportsSuccess ? 1 : 0) << static_cast<int>(c.platform);
    }
}

// The screen's configuration step, answer by answer.
TEST_F(ConfigRequestTest, ScreenConfigurationAnswers) {
    // An empty `box` means that no message box may appear. `finishes` is read from the tips line,
    // which then shows the reload text, and `checksPackage` expects a second request to follow the
    // first.
    struct Case {
        const char* label;
        int status;
        const char* answer;
        bool isUpdate;
        std::optional<more_language> box;
        bool finishes;
        bool checksPackage;
    };
    const Case cases[] = {
        {"object, updates off: straight to the finish", 200, R"({"server": "s1"})", false, std::nullopt, true, false},
        {"object, updates on: the package check", 200, R"({"server": "s1"})", true, std::nullopt, false, true},
        {"error member", 200, R"({"error": "maintenance"})", false, more_language::GET_GAME_SETTINGS_ERROR, false, false},
        {"not an object", 200, "[1, 2]", false, more_language::GET_GAME_SETTINGS_ERROR, false, false},
        {"empty answer: nothing", 200, "", false, std::nullopt, false, false},
        {"server error", 503, "busy", false, more_language::GET_GAME_SETTINGS_FAILED, false, false},
    };
    for (const auto& c : cases) {
        FreshScreenWorld();
        // Applied again for the fresh world, so the request finds its salt and address.
        ApplyDeployment();
        GameLogic::AppConst::isUpdate = c.isUpdate;
        auto panel = Open();
        ASSERT_TRUE(panel) << c.label;
        server.Answer(c.status, c.answer);
        // The server outlives the rows and keeps all bodies, so the count taken here is also the
        // index of this row's first request.
        const size_t sent = server.Bodies().size();
        ClearLogs();
        panel->StartCoroutine(panel->GetGameConfig());
        EXPECT_EQ(Tips(panel), Text(more_language::GET_GAME_SETTINGS)) << c.label;
        ASSERT_TRUE(FramesUntil([&] { return server.Bodies().size() > sent; })) << c.label;
        // The result is left unchecked on purpose: an answer that neither logs an error nor
        // changes the tips, as the empty one should, simply waits out the two seconds. The checks
        // below then judge what is on the screen.
        FramesUntil(
            [&] { return CountLogs(engine::LogType::Error) > 0 || Tips(panel) != Text(more_language::GET_GAME_SETTINGS); },
            std::chrono::seconds(2));
        Frames(2);
        // The fixture's text for a box is its message followed by the button in brackets; without
        // a box it is empty.
        const std::string expectedBox = c.box ? Text(*c.box) + " [" + Text(more_language::RETRY) + "]" : "";
        EXPECT_EQ(Box(panel), expectedBox) << c.label;
        EXPECT_EQ(Tips(panel) == Text(more_language::RELOAD_RESOURCES), c.finishes) << c.label << ": " << Tips(panel);
        if (c.checksPackage) {
            // One request beyond the first proves that the package check went out; its "operate"
            // member tells it from a repeated configuration request.
            EXPECT_TRUE(FramesUntil([&] { return server.Bodies().size() > sent + 1; })) << c.label;
            EXPECT_EQ(MiniJSON::jsonDecode(server.Bodies().back())["operate"].AsString(), "appInfo") << c.label;
        }
        const engine::Value body = MiniJSON::jsonDecode(server.Bodies()[sent]);
        EXPECT_TRUE(body["time"].IsNumber()) << c.label;
        EXPECT_EQ(server.ContentTypes()[sent], "application/json") << c.label;
        if (c.box) {
            // Its button asks again.
            Press(panel, 2);
            EXPECT_TRUE(FramesUntil([&] { return server.Bodies().size() > sent + 1; })) << c.label;
        }
        // The retry or the package check may still be waiting for its answer, which must not reach
        // the next row's screen.
        engine::AsyncOperation::ClearAll();
    }
}

// Feeds states straight into the panel, with no request sent, to check what each one shows and
// which one starts the resource update.
TEST_F(ConfigRequestTest, PackageCheckStatesOnTheScreen) {
    auto panel = Open(false);
    ASSERT_TRUE(panel);
    panel->OnGameUpdateStateChanged(false, GameUpdateState::DownLoadGameConfigs, {});
    EXPECT_EQ(Tips(panel), Text(more_language::GET_VERSION_INFO));

    auto progress = std::make_shared<ResUpdate::DownLoadProgress>();
    // 1572864 bytes are 1.5 times 1048576 and 4194304 are 4 times that, hence 1.50 MB of 4.00 MB
    // and a slider at 1.5 / 4 = 0.375. The speed is already in KB/s and is shown unconverted.
    progress->UpdateProgress(1572864, 4194304, 512.25f);
    panel->OnGameUpdateStateChanged(false, GameUpdateState::DownLoadAPKProgress, engine::Value::FromObject(progress));
    EXPECT_EQ(Tips(panel), "Downloading 1.50 MB / 4.00 MB (512.25 KB/s)");
    EXPECT_FLOAT_EQ(panel->slider->cur, 0.375f);

    panel->OnGameUpdateStateChanged(true, GameUpdateState::DownLoadGameConfigsFailed, {});
    EXPECT_EQ(Box(panel), Text(more_language::GET_GAME_SETTINGS_FAILED_CONFIRM_WIFI) + " [" +
                              Text(more_language::RETRY) + "]");
    panel->OnGameUpdateStateChanged(true, GameUpdateState::DownLoadAPKFailed, {});
    EXPECT_EQ(Box(panel), Text(more_language::DOWNlOAD_FILE_FAILED_CONFIRM_WIFI) + " [" + Text(more_language::RETRY) + "]");
    Press(panel, 2);  // UpdateAPK: no step

    // Neither the progress, the two failures nor the pressed button may have started a resource
    // update by now.
    EXPECT_EQ(updateRuns, 0);
    panel->OnGameUpdateStateChanged(true, GameUpdateState::Success, {});
    EXPECT_EQ(updateRuns, 1) << "success starts the resource update";
}

}  // namespace
