// The update screen against its own content: waiting for the platform, the reaction to every
// resource update state, silent retries, confirmations, progress texts, the global resources
// and the finish step.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "app/CompositeFormat.h"
#include "app/StartUpWaits.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/ResourcesUpdateState.h"
#include "hotupdate/SliderCtrl.h"
#include "hotupdate/VersionManager.h"
#include "hotupdate/VersionPar.h"
#include "hotupdate/tests/UpdateScreenFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyCode.h"

namespace {

using GameLogic::more_language;
using GameLogic::UpdatePanel;
using ResUpdate::ResourcesUpdateState;
using State = ResourcesUpdateState;

// Reports update states to the screen by hand and reads back what it shows. Box() gives the
// message followed by the button labels in brackets, or an empty string when no box is up. Press()
// takes a button's index: 2 is the button of a one-button box, 0 and 1 are cancel and confirm of a
// two-button box. Twenty frames make one second, and updateRuns counts how often the screen has
// started the resource update.
class UpdatePanelTest : public marlin::testing::UpdateScreenTest {
protected:
    // [total bytes, start action] as the resource update announces a download; the action
    // counts its runs.
    engine::Value Announcement(int64_t bytes) {
        // The action captures the fixture, so it may run only while the test is alive.
        return engine::Value(engine::ValueArray{engine::Value(bytes), engine::Value(engine::MakeCallable([this](const engine::ValueArray&) {
                                                    ++downloadsStarted;
                                                    return engine::Value();
                                                }))});
    }
    // Builds a new object for each report, so a later report does not change an earlier one.
    static engine::Value Progress(int64_t size, int64_t total) {
        auto progress = std::make_shared<ResUpdate::ResUpdateProgress>();
        progress->Size = size;
        progress->TotalSize = total;
        return engine::Value::FromObject(progress);
    }
    // Fills in the version alone; the success test expects to find it in the saved version file.
    static engine::Value Result(const std::string& version) {
        auto result = std::make_shared<ResUpdate::VersionPar>();
        result->version = version;
        return engine::Value::FromObject(result);
    }
    // Marks the player as one who has updated before. Without this preference the download starts
    // without a question.
    static void OldUser() { engine::PlayerPrefs::SetInt("GuildUpdate", 1); }
    // Reads the bytes unchanged; a file that cannot be opened gives an empty string, so a search
    // in it fails visibly.
    static std::string ReadFileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int downloadsStarted = 0;
};

TEST_F(UpdatePanelTest, WithThePlatformReadyTheUpdateStartsInTheSameFrame) {
    auto panel = Open();
    ASSERT_TRUE(panel) << AllLogs();
    // Checked before any Frames() call, so the start has to happen while the screen opens.
    EXPECT_EQ(updateRuns, 1) << "before any frame has run";
    EXPECT_FALSE(panel->msgBox->IsShown()) << "the box starts hidden";
    EXPECT_EQ(Text(more_language::TIPS), "Notice") << "the language table came from the bundle";
}

TEST_F(UpdatePanelTest, WaitsForThePlatformOnceASecond) {
    auto panel = Open(false);
    ASSERT_TRUE(panel);
    Frames(40);  // 2 s
    EXPECT_EQ(updateRuns, 0);
    // Counts the polls made so far, one for each of the two seconds.
    EXPECT_EQ(panel->WaitTime, 2);
    engine::PlayerPrefs::SetInt("gameStart", 2);
    // One more second brings the next poll, which sees the preference and starts the update.
    Frames(20);
    EXPECT_EQ(updateRuns, 1);
    // 20 seconds, well past the 12-second limit: once the platform has answered, the failure box
    // must not appear and the update must not start again.
    Frames(400);
    EXPECT_EQ(updateRuns, 1);
    EXPECT_EQ(Box(panel), "");
}

TEST_F(UpdatePanelTest, APlatformThatNeverGetsReadyEndsInTheStartFailureBoxAfterTwelveSeconds) {
    auto panel = Open(false);
    // 230 frames stop half a second short of the limit, and the next 20 end half a second after
    // it. Neither check depends on the exact frame.
    Frames(11 * 20 + 10);  // 11.5 s
    EXPECT_EQ(Box(panel), "");
    Frames(20);  // 12.5 s
    EXPECT_EQ(Box(panel), Text(more_language::INIT_FAILED) + " [" + Text(more_language::CONFIRM) + "]");
    EXPECT_EQ(updateRuns, 0);
    // The box offers confirm alone, and pressing it quits the application.
    Press(panel, 2);
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

// What the screen waits for is announced, so a headless host can say why nothing moves.
TEST_F(UpdatePanelTest, WaitsForThePlatformAndForButtonsAreAnnounced) {
    // The list of waits is shared by the whole process, so entries left by an earlier test are
    // dropped first.
    GameLogic::StartUpWaits::Clear();
    // Joins all waits into one string, so an exact comparison also shows that no other wait is
    // open.
    auto waits = [] {
        std::string all;
        for (const auto& w : GameLogic::StartUpWaits::Current()) all += w.what + ";";
        return all;
    };
    auto panel = Open(false);
    EXPECT_NE(waits().find("the platform SDK's initialisation answer"), std::string::npos) << waits();
    engine::PlayerPrefs::SetInt("gameStart", 2);
    // One frame more than a second, so the once-a-second poll is sure to fall within it.
    Frames(21);
    EXPECT_EQ(waits(), "the resource update: its start;");
    Report(State::DownLoadVersionFiles);
    EXPECT_EQ(waits(), "the resource update: the version record and the file list;");
    Report(State::UpdateResourcesProgress, Progress(10, 100));
    Report(State::UpdateResourcesProgress, Progress(20, 100));
    EXPECT_EQ(waits(), "the resource update: downloading files (retries included);") << "one wait per step";
    Report(State::GetGameConfigsFailed, {}, true);
    EXPECT_EQ(waits(), "a button of the update screen's message box;");
    Press(panel, 2);
    EXPECT_EQ(waits(), "the resource update: its start;") << "the retry runs the update again";
    Report(State::OldPackageNeedChange, {}, true);
    EXPECT_EQ(waits(), "") << "a box without buttons waits for nothing the player can do";
}

TEST_F(UpdatePanelTest, TipLinesFollowTheDocumentSteps) {
    auto panel = Open();
    Report(State::GetGameConfigs);
    EXPECT_EQ(Tips(panel), Text(more_language::GET_RESOURCES_SETTINGS));
    Report(State::DownLoadVersionFiles);
    EXPECT_EQ(Tips(panel), Text(more_language::CHECK_RESOURCES_FILE));
    EXPECT_EQ(Tips2(panel), Text(more_language::CHECK_RESOURCES_FILE));
}

TEST_F(UpdatePanelTest, FailureStatesShowARetryBoxThatRestartsTheWholeUpdate) {
    struct Case {
        State state;
        // Tells two failures of the same state apart: the UPDATE_REFUSED text selects the "not
        // verified" message.
        engine::Value param;
        more_language message;
        // The analytics event the state must send, or null if it must send none.
        const char* event;
    };
    const Case cases[] = {
        {State::GetGameConfigsFailed, {}, more_language::GET_RESOURCES_VERSION_FAILED_CONFIRM_WIFI, nullptr},
        {State::GetGameConfigsFailed, engine::Value(std::string(ResUpdate::ResourcesUpdateManager::UPDATE_REFUSED)),
         more_language::UPDATE_NOT_VERIFIED, nullptr},
        {State::UpdateResourcesFailed, {}, more_language::DOWNlOAD_RESOURCES_FILE_FAILED_CONFIRM_WIFI, "热更失败"},
    };
    auto panel = Open();
    // If the two texts were equal, the first two rows could not show that the parameter changes
    // the message.
    ASSERT_NE(Text(more_language::UPDATE_NOT_VERIFIED), Text(more_language::GET_RESOURCES_VERSION_FAILED_CONFIRM_WIFI));
    for (const auto& c : cases) {
        // Taken anew for each row, because the retry at the end of the previous row has raised the
        // count.
        const int runs = updateRuns;
        events.clear();
        Report(c.state, c.param, true);
        EXPECT_EQ(Box(panel), Text(c.message) + " [" + Text(more_language::RETRY) + "]") << static_cast<int>(c.state);
        EXPECT_EQ(updateRuns, runs) << "nothing restarts before the press";
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        Press(panel, 2);
        // The press must both close the box and start the update once.
        EXPECT_EQ(Box(panel), "");
        EXPECT_EQ(updateRuns, runs + 1);
    }
}

TEST_F(UpdatePanelTest, LackOfRoomShowsTheMegabytesNeededAndFreeWithARetry) {
    auto panel = Open();
    const int runs = updateRuns;
    // Bytes needed come first, then bytes free: 1,572,864 and 524,288, shown with two decimals as
    // 1.50 and 0.50 MB.
    Report(State::NotEnoughDiskSpace, engine::ValueArray{engine::Value(int64_t{3} * 1024 * 1024 / 2), engine::Value(int64_t{512} * 1024)},
           true);
    const std::string message =
        GameCore::CompositeFormat::Format(Text(more_language::NOT_ENOUGH_SPACE), {engine::Value("1.50"), engine::Value("0.50")})
            .value();
    EXPECT_NE(Text(more_language::NOT_ENOUGH_SPACE), "") << "the sample's table has the line";
    EXPECT_EQ(Box(panel), message + " [" + Text(more_language::RETRY) + "]");
    // The expected text is built from the same table line, so this also proves that the line has a
    // place for the number.
    EXPECT_NE(message.find("1.50"), std::string::npos);
    EXPECT_EQ(updateRuns, runs);
    Press(panel, 2);
    EXPECT_EQ(Box(panel), "");
    EXPECT_EQ(updateRuns, runs + 1) << "the retry checks again from the start";
}

// Opening the screen is run 1, and the three silent retries bring the count to 4. The fourth
// failure shows the box and starts nothing until the press makes it 5.
TEST_F(UpdatePanelTest, ListFailuresAreRetriedSilentlyThreeTimesPerScreen) {
    auto panel = Open();
    for (int i = 1; i <= 3; ++i) {
        Report(State::DownLoadVersionFilesFailed);
        EXPECT_EQ(Box(panel), "") << i;
        EXPECT_EQ(updateRuns, 1 + i);
    }
    Report(State::DownLoadVersionFilesFailed);
    const std::string retryBox = Text(more_language::GET_RESOURCES_SETTINGS_FAILED_CONFIRM_WIFI) + " [" +
                                 Text(more_language::RETRY) + "]";
    EXPECT_EQ(Box(panel), retryBox);
    EXPECT_EQ(updateRuns, 4);
    Press(panel, 2);
    EXPECT_EQ(updateRuns, 5);
    // The press does not refill the silent retries, so this failure goes straight to the box.
    Report(State::DownLoadVersionFilesFailed);
    EXPECT_EQ(Box(panel), retryBox) << "the silent retries are used up for this screen";
    EXPECT_EQ(updateRuns, 5);
}

TEST_F(UpdatePanelTest, ANewUsersDownloadStartsWithoutAsking) {
    auto panel = Open();
    Report(State::DownLoadFromNoWifi, Announcement(1572864));
    EXPECT_EQ(downloadsStarted, 1);
    EXPECT_EQ(Box(panel), "");
    // The event marks the start of the download, so it is sent at once here, while a returning
    // player's is sent after the press.
    EXPECT_EQ(events, std::vector<std::string>{"开始热更"});
    EXPECT_EQ(Tips2(panel), "0%");
}

TEST_F(UpdatePanelTest, AnOldUserConfirmsTheDownloadWithItsSizeInMegabytes) {
    struct Case {
        State state;
        more_language message;
    };
    for (const Case& c : {Case{State::DownLoadFromNoWifi, more_language::NOT_WIFI_CONFIRM},
                          Case{State::DownLoadWithWifi, more_language::WIFI_CONFIRM}}) {
        // Each message gets a new world, so the first round's screen and press cannot affect the
        // second.
        FreshScreenWorld();
        // Set after the fresh world and before the screen opens, so it is in place when the
        // download is announced.
        OldUser();
        downloadsStarted = 0;
        events.clear();
        auto panel = Open();
        Report(c.state, Announcement(1572864));
        EXPECT_EQ(downloadsStarted, 0) << "nothing downloads before the press";
        // Sizes appear here without trailing zeros, "1.5", unlike the fixed "1.50" of the disk
        // space message.
        EXPECT_EQ(Box(panel), GameCore::CompositeFormat::Format(Text(c.message), {engine::Value("1.5")}).value() + " [" +
                                  Text(more_language::CONFIRM) + "]");
        EXPECT_NE(Box(panel).find("1.5 MB"), std::string::npos);
        EXPECT_EQ(Tips2(panel), "0%") << "ShowCheckUpdate runs right after the box";
        Press(panel, 2);
        EXPECT_EQ(downloadsStarted, 1);
        EXPECT_EQ(events, std::vector<std::string>{"开始热更"});
    }
}

TEST_F(UpdatePanelTest, ProgressShowsMegabytesAndAPercentRoundedToOneDecimal) {
    auto panel = Open();
    // 524,288 of 4,194,304 bytes is 0.125. The tips show this as 12.5%, while the slider takes the
    // fraction itself.
    Report(State::UpdateResourcesProgress, Progress(1048576 / 2, 1048576 * 4));
    EXPECT_EQ(Tips(panel), "Downloading 0.5 MB / 4 MB (12.5%)");
    EXPECT_EQ(Tips2(panel), "12.5%");
    EXPECT_FLOAT_EQ(panel->slider->cur, 0.125f);
    ASSERT_TRUE(panel->LastProgress());
    EXPECT_EQ(panel->LastProgress()->TotalSize, 1048576 * 4);
}

TEST_F(UpdatePanelTest, TheSecondaryTipShowsZeroForPercentsThatAreNotNumbers) {
    struct Case {
        // Already in percent, not a fraction: 42 means 42%.
        float percent;
        // Shows 0% and empties the slider whatever the percent is, as the row with 42 checks.
        bool reset;
        const char* shown;
    };
    // NaN, infinity and negative values fall back to 0%. 12.25 and 12.75 are exact in binary, so
    // they are true halves and go to the even digits 12.2 and 12.8. 99.99 rounds to 100.0 and is
    // shown without the decimal.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), false, "0%"},
        {-3.0f, false, "0%"},
        {std::numeric_limits<float>::infinity(), false, "0%"},
        {12.25f, false, "12.2%"},  // halves to even
        {12.75f, false, "12.8%"},
        {99.99f, false, "100%"},
        {42.0f, true, "0%"},
    };
    auto panel = Open();
    for (const auto& c : cases) {
        // A value other than 0, so that a reset of the slider can be seen.
        panel->slider->cur = 0.7f;
        panel->UpdataLoading(c.percent, c.reset);
        EXPECT_EQ(Tips2(panel), c.shown) << c.percent;
        if (c.reset) {
            EXPECT_EQ(panel->slider->cur, 0.0f);
        }
    }
    // Nothing to download at all: 0 / 0 MB.
    Report(State::UpdateResourcesProgress, Progress(0, 0));
    EXPECT_EQ(Tips2(panel), "0%");
}

TEST_F(UpdatePanelTest, AnOldPackageLeavesABoxWithoutButtons) {
    auto panel = Open();
    Report(State::OldPackageNeedChange, {}, true);
    // The empty brackets mean that no button is offered.
    EXPECT_EQ(Box(panel), Text(more_language::DOWNLOAD_NEWEST_APP) + " []");
    // Five seconds, far longer than the closing pauses, to show that the start-up action does not
    // run behind the box.
    Frames(100);
    EXPECT_EQ(startUps, 0);
}

TEST_F(UpdatePanelTest, SuccessLoadsTheGlobalResourcesThenHandsOverOnceAndGoes) {
    // Written before Initialize(), so that the packaged 1.0.0 is there to be read and the later
    // 1.0.3 is a real change.
    WritePackaged("Resources/version.txt", R"({"version": "1.0.0", "packageVersion": "1.0"})");
    GameLogic::VersionManager::Instance()->Initialize();
    auto panel = Open();
    Report(State::Success, Result("1.0.3"), true);
    EXPECT_EQ(panel->updateType, 2);
    EXPECT_EQ(events, std::vector<std::string>{"热更结束"});
    const std::string saved = ReadFileText(GameLogic::VersionManager::VersionsFilePath());
    EXPECT_NE(saved.find("\"version\":\"1.0.3\""), std::string::npos) << "the new version is kept: " << saved;
    EXPECT_EQ(Tips(panel), Text(more_language::RELOAD_RESOURCES));
    EXPECT_EQ(startUps, 0);
    // 0.1 s in total, while the two pauses add up to 0.3 s.
    Frames(2);
    EXPECT_EQ(startUps, 0) << "0.1 s and 0.2 s pass before the hand-over";
    std::string waits;
    for (const auto& w : GameLogic::StartUpWaits::Current()) waits += w.what + ";";
    EXPECT_EQ(waits, "the update screen's closing pause;") << "a headless host can name the pause";
    // Brings the total to 0.6 s, past both pauses.
    Frames(10);
    EXPECT_EQ(startUps, 1) << AllLogs();
    EXPECT_TRUE(GameLogic::StartUpWaits::Current().empty());
    EXPECT_TRUE(panel->IsFinished());
    // Neither the current screen, its object nor its bundle may remain, or a screen opened after a
    // restart would meet the old one.
    EXPECT_EQ(UpdatePanel::Current(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("UpdatePanel(Clone)"), nullptr) << "its object is gone";
    EXPECT_EQ(GameLogic::UpdateManager::Instance()->bundle, nullptr) << "the screen bundle is unloaded";
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "UpdateFinish 调用了 App.Instance.StartUp();"), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "GuildUpdateManager updateType = 2"), 1);
    Frames(20);
    EXPECT_EQ(startUps, 1) << "exactly once";
}

TEST_F(UpdatePanelTest, ASecondScreenAfterARestartRunsAgain) {
    // The returned pointer is not kept; the screen goes on without it until its finish step.
    Open();
    Report(State::Success, Result("1"), true);
    // 0.6 s cover the two closing pauses.
    Frames(12);
    EXPECT_EQ(startUps, 1);
    auto second = Open();  // what a restart does
    ASSERT_TRUE(second);
    // Both counters go on from the first screen: one update run and one hand-over for each.
    EXPECT_EQ(updateRuns, 2);
    Report(State::Success, Result("1"), true);
    Frames(12);
    EXPECT_EQ(startUps, 2);
}

TEST_F(UpdatePanelTest, TheBackKeyAsksBeforeQuittingAndCancellingBringsBackAWaitingBox) {
    auto panel = Open();
    Report(State::GetGameConfigsFailed, {}, true);
    const std::string retryBox = Box(panel);
    // The screen reads the key while a frame runs, so a frame has to pass between press and
    // release.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    EXPECT_EQ(Box(panel), Text(more_language::CONFIRM_CLOSE) + " [" + Text(more_language::CANEL) + "|" +
                              Text(more_language::CONFIRM) + "]");
    // Cancelling must bring back the covered retry box together with its action; otherwise the
    // player would be left without a button to go on.
    Press(panel, 0);
    EXPECT_EQ(Box(panel), retryBox);
    EXPECT_FALSE(engine::Application::isQuitRequested());
    Press(panel, 2);
    EXPECT_EQ(updateRuns, 2) << "the retry still works";

    engine::Input::PressKey(engine::KeyCode::Escape);
    Frames(1);
    Press(panel, 1);
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(UpdatePanelTest, AMissingScreenBundleOrTemplateIsAnErrorAndShowsNothing) {
    struct Case {
        const char* label;
        bool writeBundle;
        // Left empty, it makes a bundle that has the language table but no screen template.
        std::string prefab;
        const char* error;
    };
    const Case cases[] = {
        {"no bundle", false, "", "lz4/updatepanel.bundle 不存在，请检查"},
        {"no template", true, "", "lz4/updatepanel.bundle:UpdatePanel 不存在，请检查"},
    };
    for (const auto& c : cases) {
        FreshScreenWorld();
        // Clears the packaged bundles, so the first row finds none and the second finds just the
        // one written below.
        std::filesystem::remove_all(root_ / "Data/StreamingAssets/Android/lz4");
        if (c.writeBundle) {
            ASSERT_TRUE(marlin::testing::WriteUpdateScreenBundle(root_ / "Data/StreamingAssets/Android",
                                                                 marlin::testing::SampleUpdateScreenFile("Language.json"),
                                                                 c.prefab));
        }
        // Drops what the setup logged, so the count covers Open() alone.
        ClearLogs();
        EXPECT_EQ(Open(), nullptr) << c.label;
        EXPECT_EQ(CountLogs(engine::LogType::Error, c.error), 1) << c.label << "\n" << AllLogs();
        EXPECT_EQ(updateRuns, 0) << c.label;
    }
}

TEST_F(UpdatePanelTest, ADownloadedScreenBundleWinsOverThePackagedOne) {
    // The template is the same sample as in the packaged bundle, so the changed notice text is
    // what shows which bundle was loaded.
    std::string prefab = marlin::testing::SampleUpdateScreenFile("UpdatePanel.prefab");
    const std::string language = R"([{"22": "Downloaded notice"}])";
    ASSERT_TRUE(marlin::testing::WriteUpdateScreenBundle(root_ / "Persistent/Android", language, prefab));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(more_language::TIPS), "Downloaded notice");
}

TEST_F(UpdatePanelTest, BundleModeOffShowsNoScreen) {
    GameLogic::AppConst::bundleMode = false;
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(updateRuns, 0);
    // Opening no screen is the normal result in this mode, so it must not be logged as an error.
    EXPECT_EQ(CountLogs(engine::LogType::Error), 0);
}

TEST_F(UpdatePanelTest, TheChannelsLoadingArtIsShown) {
    // The channel's name is also the name of the child looked up below LoadingScreen, so the two
    // must match.
    GameLogic::AppConst::ChannelType = "default";
    auto panel = Open();
    ASSERT_TRUE(panel);
    auto* art = panel->transform()->Find("Canvas/LoadingScreen/default");
    ASSERT_TRUE(art);
    // Finding the object is not enough, since Find can return an inactive one; it has to be
    // switched on.
    EXPECT_TRUE(art->gameObject()->activeSelf());
}

}  // namespace
