/*
 * Runs the start entry, the App root, its restart and its shutdown on a fresh test engine with a
 * simulated Android side, and judges them by log lines, recorded Java calls, script calls and the
 * "gameStart" preference. Most tests set AppConst or write files first, then create the entry
 * object and step one frame, because the entry does its work in that frame. Seams are shared
 * static state that the root fills with its own functions, so a test's recorder must be installed
 * after the root has run.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "app/CompositeFormat.h"
#include "app/ConfigManager.h"
#include "app/GameManager.h"
#include "app/Util.h"
#include "client/App.h"
#include "client/GameStart.h"
#include "client/StartScene.h"
#include "app/tests/CoreTestFixture.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/UpdateManager.h"
#include "network/NetworkManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Shader.h"
#include "scripting/LuaManager.h"
#include "diagnostics/SendLogToServer.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "sdk/SDKManager.h"

namespace {

using engine::LogType;
using GameLogic::AppConst;

class StartSequenceTest : public marlin::testing::CoreTest {
protected:
    // The base set-up comes first and TearDown undoes things in the opposite order. The analytics
    // sender only records each URL, so a test can count and inspect what would have been sent.
    void SetUp() override {
        CoreTest::SetUp();
        engine::PlayerPrefs::SetFilePath((root_ / "prefs.json").string());
        ConnectAndroid();
        SendLogToServer::androidDataSender.Install([this](const std::string& url) { analyticsUrls.push_back(url); });
    }
    void TearDown() override {
        // The installed sender captures `this`, so it must be removed before the fixture object is
        // destroyed.
        SendLogToServer::androidDataSender.Reset();
        android::JavaBridge::ResetForTests();
        CoreTest::TearDown();
    }

    // A simulated Android side that never answers, so the test hands out answers itself.
    void ConnectAndroid() {
        android::DeviceProfile profile;
        profile.useHostFacts = false;
        android_ = std::make_shared<android::SimulatedAndroid>(profile);
        // Any earlier Java side is dropped before the new one goes in. DeviceEntryCases connects
        // again for each case, and android_ then points to a new object with its own call list.
        android::JavaBridge::ResetForTests();
        android::JavaBridge::Install(android_);
    }

    // Counts exact matches of the full "<class>.<method>" text among the calls made on the current
    // android_; a part of a name does not match.
    int JavaCalls(const std::string& name) {
        auto calls = android_->CallsMade();
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }

    // Index of the first information line containing `part` (-1 when none).
    int LineIndex(const std::string& part) {
        // Only information lines are searched, so a warning or error can't be found here.
        const auto lines = Logs(LogType::Log);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    // Compares the first match of each part: indexes 0, 4, 7 pass, while 4, 0 fails. A missing
    // first part fails too, since its index -1 is not greater than the starting -1. Later repeats
    // of a line are ignored, so clear the logs before a second run in one test.
    void ExpectInOrder(const std::vector<std::string>& parts) {
        int previous = -1;
        for (const auto& part : parts) {
            const int index = LineIndex(part);
            EXPECT_GT(index, previous) << part << "\n" << AllLogs();
            previous = index;
        }
    }

    // Creating the object is not enough: the entry runs in the frame stepped here.
    void StartEntry() {
        engine::GameObject::Create("GameStart")->AddComponent<GameStart>();
        engine::Engine::Step(0.02);
    }

    // Records script calls by name; replaces the Lua manager's caller for the test.
    void RecordScriptCalls() {
        // Notes the name and the first argument only, so a call with "m1" and 5 is recorded as
        // "Network.OnLuaMessage(m1)", and a call without arguments has no parentheses.
        GameLogic::Util::scriptCaller.Install([this](const std::string& name, const engine::ValueArray& args) {
            scriptCalls.push_back(name + (args.empty() ? "" : "(" + GameCore::CompositeFormat::ToText(args[0]) + ")"));
        });
    }

    std::vector<std::string> scriptCalls;
    std::vector<std::string> analyticsUrls;
    std::shared_ptr<android::SimulatedAndroid> android_;
};

const std::string ACTIVITY = android::SimulatedAndroid::ACTIVITY_CLASS;

// Sets no flag and so relies on the AppConst defaults. The entry must stop before it creates App
// or writes "gameStart".
TEST_F(StartSequenceTest, DeviceWithBundleModeOffOnlySendsTheAnalyticsEvent) {
    StartEntry();
    EXPECT_EQ(CountLogs(LogType::Log, "### GameStart"), 1);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("SceneScale"), 1.5f);
    // With SDK login off the analytics event goes nowhere.
    EXPECT_EQ(JavaCalls(ACTIVITY + ".CustomEvent"), 0);
    EXPECT_EQ(CountLogs(LogType::Log, "[UpdateManager] StartUp"), 0);
    // Existing() looks without creating; Instance() here would bring App into being and defeat the
    // check.
    EXPECT_EQ(App::Existing(), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("gameStart"));
}

// Follows the entry up to the point where it may wait for the SDK. In the third case it makes one
// Init call, sends one analytics URL and leaves "gameStart" unset to 2 until the answer has
// arrived and a frame has run.
TEST_F(StartSequenceTest, DeviceEntryCases) {
    struct Case {
        const char* label;
        bool sdkLogin;
        bool sdkAlreadyInit;
        bool readyAtOnce;
        int sdkInitializeCalls;
    };
    const Case cases[] = {
        {"no SDK login", false, false, true, 0},
        {"SDK login, SDK already initialised", true, true, true, 0},
        {"SDK login, SDK not initialised", true, false, false, 1},
    };
    for (const auto& c : cases) {
        FreshEngine();
        ConnectAndroid();
        analyticsUrls.clear();
        // Each case has its own preferences file, so a "gameStart" of 2 saved by one case can't
        // satisfy the next.
        engine::PlayerPrefs::SetFilePath((root_ / c.label).string() + ".json");
        ClearLogs();
        AppConst::bundleMode = true;
        AppConst::isSDKLogin = c.sdkLogin;
        AppConst::ToServerAddr = "http://logs.test:9091/log";
        if (c.sdkAlreadyInit) App::SDKMgr()->Initialize();
        // Cleared again because the SDK's initialisation may log, and the order check below should
        // see the entry's lines only.
        ClearLogs();
        // In the second case the SDK has already been initialised by the test, so only the
        // difference from this count belongs to the entry.
        const int initCallsBefore = JavaCalls(ACTIVITY + ".Init");
        // The root installed its own sender when an earlier App woke up.
        SendLogToServer::androidDataSender.Install([this](const std::string& url) { analyticsUrls.push_back(url); });
        StartEntry();
        // Compares two booleans, so it also fails when the entry starts too early in the case that
        // has to wait.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("gameStart") == 2, c.readyAtOnce) << c.label;
        EXPECT_EQ(JavaCalls(ACTIVITY + ".Init") - initCallsBefore, c.sdkInitializeCalls) << c.label;
        // Stops the test on a wrong count, which keeps the access to element 0 below in range.
        ASSERT_EQ(analyticsUrls.size(), static_cast<size_t>(c.sdkInitializeCalls)) << c.label;
        if (c.sdkInitializeCalls) {
            EXPECT_TRUE(analyticsUrls[0].ends_with("&param2=2")) << analyticsUrls[0];
        }
        // The activation event reaches the SDK whenever SDK login is on.
        EXPECT_EQ(JavaCalls(ACTIVITY + ".CustomEvent"), c.sdkLogin ? 1 : 0) << c.label;
        ASSERT_TRUE(App::Existing()) << c.label;
        EXPECT_EQ(SDK::SDKManager::Existing() != nullptr, c.sdkLogin) << c.label << ": SDK manager only for SDK login";
        ExpectInOrder({"### GameStart", "[VersionManager] Initialize", "[UpdateManager] StartUp"});
        if (!c.readyAtOnce) {
            auto sdk = App::SDKMgr();
            // The waiting entry has left exactly one callback with the SDK manager, and the answer
            // below has to reach it.
            ASSERT_EQ(sdk->onInitLaunchCallback.size(), 1u);
            // The answer comes from the Java side's thread and reaches the entry on a frame.
            android::JavaBridge::SendMessage("SDK.SDKManager", "InitCallback", "any answer");
            EXPECT_NE(engine::PlayerPrefs::GetInt("gameStart"), 2) << c.label << ": never during the answer";
            engine::Engine::Step(0.02);
            EXPECT_EQ(engine::PlayerPrefs::GetInt("gameStart"), 2) << c.label;
        }
    }
}

// Missing platform content is logged as one error but does not stop the start: "gameStart" still
// becomes 2.
TEST_F(StartSequenceTest, EditorAlwaysStartsAndWarnsWithoutPlatformContent) {
    engine::Application::set_platform(engine::Platform::LinuxEditor);
    AppConst::bundleMode = true;
    AppConst::isUpdate = true;
    StartEntry();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gameStart"), 2);
    EXPECT_EQ(CountLogs(LogType::Error, "还未打包平台资源，移放到StreamAssets目录" + AppConst::PersistentDataPath), 1);
    ExpectInOrder({"### GameStart", "[VersionManager] Initialize", "[UpdateManager] StartUp"});
}

// Temporaries of writes cut short (a kill during a configuration save) are removed at the next
// start, in the data folders and below; downloads' resumable partial files and ordinary files stay.
TEST_F(StartSequenceTest, StartRemovesStaleTemporariesOfInterruptedWrites) {
    // WriteFile takes paths below root_, so the absolute data folders are made relative to it
    // first.
    const std::string persistent = engine::Application::persistentDataPath();
    const std::string dataRelative = std::filesystem::relative(GameLogic::Util::DataPath(), root_).string();
    const std::string persistentRelative = std::filesystem::relative(persistent, root_).string();
    const std::vector<std::string> stale = {
        persistentRelative + "/Android/config.txt.tmp-Ab12Cd",
        persistentRelative + "/Android/version.txt.tmp-0aZ9yX",
        dataRelative + "/Platform/version.txt.tmp-Qw34Er",
    };
    // Near misses of the stale names, which end in ".tmp-" and six letters or digits: one ends in
    // plain ".tmp", another has a suffix of only five letters.
    const std::vector<std::string> kept = {
        persistentRelative + "/Android/config.txt",
        persistentRelative + "/Android/lua/ui.bundle.tmp",
        persistentRelative + "/Android/notes.tmp-short",
    };
    for (const auto& f : stale) WriteFile(f, "half");
    for (const auto& f : kept) WriteFile(f, "whole");
    StartEntry();
    for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(root_ / f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(root_ / f)) << f;
    // The 3 is the size of `stale`; change both together.
    EXPECT_EQ(CountLogs(LogType::Log, "[GameStart] removed 3 stale temporary files"), 1) << AllLogs();
}

TEST_F(StartSequenceTest, InitializeReadsTheConfigurationFile) {
    // Drops what is already loaded, so the address can only come from the file written next.
    GameLogic::ConfigManager::Instance()->NetInfo.reset();
    // The text begins with a UTF-8 byte order mark, so the lookup passes only if reading copes
    // with it. "net.ip" names the field "ip" inside the object "net".
    WriteFile("Persistent/Android/config.txt", "\xEF\xBB\xBF{\"net\": {\"ip\": \"10.0.0.1\"}}");
    App::Instance()->Initialize();
    EXPECT_EQ(App::ConfigMgr()->GetConfigInfo("net.ip"), "10.0.0.1");
}

TEST_F(StartSequenceTest, ManagersComeIntoBeingOnFirstAccess) {
    // Must come before the first App::NetWorkMgr() call, which creates the manager.
    EXPECT_EQ(GameLogic::NetworkManager::Existing(), nullptr);
    auto network = App::NetWorkMgr();
    ASSERT_TRUE(network);
    EXPECT_EQ(network->gameObject()->name(), "GameLogic.NetworkManager");
    EXPECT_EQ(App::NetWorkMgr(), network);
    EXPECT_EQ(App::Instance()->gameObject()->name(), "App");
    EXPECT_EQ(App::ConfigMgr(), GameLogic::ConfigManager::Instance());
    // Checked apart from the equality below, which two null pointers would also pass.
    ASSERT_NE(App::UpdateMgr(), nullptr);
    EXPECT_EQ(App::UpdateMgr(), GameLogic::UpdateManager::Instance());
}

// Restart has two phases: ReStart empties the download queue at once, while the network and image
// resets and the new StartUp wait for the frame.
TEST_F(StartSequenceTest, RestartTearsDownAtTheEndOfTheFrameAndShowsTheUpdateScreenAgain) {
    auto app = App::Instance();
    auto downloads = ResUpdate::ResourceDownloadManager::Instance();
    downloads->StartDownload("a.bundle", "http://127.0.0.1:9/", "", nullptr, nullptr);  // queued, not started
    app->ReStart();
    EXPECT_FALSE(downloads->isHaveDown());
    EXPECT_EQ(CountLogs(LogType::Log, "[ResourceDownloadManager] Reset"), 1);
    // Zero here and a match after the step together show that this reset is deferred.
    EXPECT_EQ(CountLogs(LogType::Log, "[NetworkManager] Reset"), 0);
    engine::Engine::Step(0.02);
    ExpectInOrder({"[ResourceDownloadManager] Reset", "[NetworkManager] Reset",
                   "[ImageDownloadManager] Reset", "[UpdateManager] StartUp"});
    EXPECT_EQ(CountLogs(LogType::Log, "[VersionManager] Initialize"), 0);  // not repeated
}

TEST_F(StartSequenceTest, LifecycleAndMessagesReachTheScriptsByName) {
    auto app = App::Instance();
    RecordScriptCalls();
    engine::Application::SetFocus(false);
    engine::Application::SetPaused(true);
    app->CallLuaMessage("m1", engine::Value(5));
    engine::Application::Quit();
    // Booleans appear as "True" and "False", and the order is that of the four calls above.
    EXPECT_EQ(scriptCalls, (std::vector<std::string>{"Game.OnApplicationFocus(False)", "Game.OnApplicationPause(True)",
                                                     "Network.OnLuaMessage(m1)", "Game.OnApplicationQuit"}));
}

TEST_F(StartSequenceTest, ScriptCallsBeforeTheLuaManagerExistsAreDropped) {
    App::Instance();  // installs the by-name caller
    engine::Application::SetFocus(false);
    GameLogic::Util::CallMethod("Game", "Initialize");
    // Fails if the by-name caller fetches the manager with Instance() instead of Existing().
    EXPECT_EQ(GameLogic::LuaManager::Existing(), nullptr);  // not brought into being
}

TEST_F(StartSequenceTest, GameManagerTearDownStopsOnlyExistingManagers) {
    App::InstallSeams();
    RecordScriptCalls();
    auto manager = App::GameMgr();
    // The destruction handler runs inside this call, so no frame is stepped before the checks.
    engine::Object::DestroyImmediate(manager->gameObject()->SharedFromThis());
    EXPECT_TRUE(scriptCalls.empty()) << "no network manager, so no SocketManager.Unload";
    EXPECT_EQ(GameLogic::NetworkManager::Existing(), nullptr);

    // Second half, now with a network manager. scriptCalls was just shown to be empty, so it needs
    // no clearing.
    FreshEngine();
    App::InstallSeams();
    RecordScriptCalls();
    // Called only to create the manager; the result is not needed.
    App::NetWorkMgr();
    engine::Object::DestroyImmediate(App::GameMgr()->gameObject()->SharedFromThis());
    EXPECT_EQ(scriptCalls, (std::vector<std::string>{"SocketManager.Unload"}));
}

// At quit every object goes in creation order; the socket layer must still be unloaded through
// the scripts before the Lua state closes, whichever manager came first.
TEST_F(StartSequenceTest, QuitUnloadsTheSocketLayerBeforeTheLuaStateClosesWhateverTheCreationOrder) {
    for (bool luaFirst : {true, false}) {
        FreshEngine();
        App::InstallSeams();
        std::shared_ptr<GameLogic::LuaManager> lua;
        if (luaFirst) lua = App::LuaMgr();
        App::GameMgr();
        if (!luaFirst) lua = App::LuaMgr();
        App::NetWorkMgr();
        lua->InitLua();
        lua->StartLooper();
        ASSERT_TRUE(lua->CanUseLua());
        // The stub logs through the Lua state itself, so its warning can appear only if Unload is
        // called while the state is still open.
        ASSERT_TRUE(lua->luaState->DoString(
            "SocketManager = { Unload = function() Util.LogWarning('socket layer unloaded') end }", "=test"));
        ClearLogs();
        engine::Engine::Reset();
        EXPECT_EQ(CountLogs(LogType::Warning, "socket layer unloaded"), 1) << (luaFirst ? "Lua first" : "Lua last");
        // The shared pointer keeps the manager object alive after the reset, so its state can
        // still be inspected.
        EXPECT_FALSE(lua->luaState) << "closed at quit";
    }
}

TEST_F(StartSequenceTest, StartSceneReadsSettingsBeforeTheEntryRuns) {
    // Both files must exist before the scene is built, because the settings are read while its
    // objects are created.
    WritePackaged("Resources/gameSetting.txt",
                  R"({"logLevel": "info", "bundleMode": true, "isUpdate": true, "isSDKLogin": false})");
    WritePackaged("Resources/deploy.json",
                  R"({"logServerHost": "logs.example.test", "appKey": "0123456789abcdef0123456789abcdef",
                      "privateKey": "QUJDRA=="})");
    GameLogic::BuildStartScene();
    EXPECT_TRUE(AppConst::bundleMode);  // already read when the objects were created
    EXPECT_EQ(CountLogs(LogType::Log, "### GameStart"), 0);
    engine::Engine::Step(0.02);
    ExpectInOrder({"[GameSetting] bundleMode = True", "### GameStart", "[VersionManager] Initialize",
                   "[UpdateManager] StartUp"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gameStart"), 2);
    // Both addresses are built from the bare logServerHost, with scheme, port and path added.
    EXPECT_EQ(AppConst::ToServerAddr, "http://logs.example.test:9091/log");
    EXPECT_EQ(AppConst::LogToServerAddr, "http://logs.example.test:9091/err");
    EXPECT_EQ(AppConst::AppKey(), "0123456789abcdef0123456789abcdef");
    // The key is available to the code but must not show up in any log line.
    EXPECT_EQ(AllLogs().find("0123456789abcdef0123456789abcdef"), std::string::npos);
}

}  // namespace
