/*
 * Exercises the Util readers that fetch text from the packaged folder, both the synchronous form
 * that returns an optional and the coroutine forms that advance with engine frames. Tests place
 * files in a scratch tree through the fixture, call a reader, then compare the text and the number
 * of log entries by severity. Coroutines are started on the GameManager instance and waited for
 * with StepUntil. Version reads deliver their result through the static Util::packGameVersion, so
 * that field is cleared before each test.
 */
#include <optional>
#include <string>

#include "app/GameManager.h"
#include "app/Util.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WebRequest.h"

namespace {

using GameLogic::Util;

class UtilPackageTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Static state outlives a test: a version left from an earlier one would show up in the
        // first GetPlatformVersion call and end a wait on a non-empty value at once.
        Util::packGameVersion.clear();
    }
    // Runs frames until `done` or a bounded number of frames passed.
    template <class Pred>
    static bool StepUntil(Pred done) {
        // The bound turns a coroutine that never finishes into a failed assertion instead of a
        // hang. A full run covers 10 seconds of engine time (500 steps of 0.02) and at least about
        // one second of real time (500 sleeps of 2 ms). The predicate is called several times per
        // round, so it must have no side effects.
        for (int i = 0; i < 500 && !done(); ++i) {
            engine::Engine::Step(0.02);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more so that success in the very last step still counts.
        return done();
    }
};

TEST_F(UtilPackageTest, SynchronousPackagedTextIsTrimmed) {
    WritePackaged("Resources/gameSetting.txt", "  {\"a\": 1}\n");
    WriteFile("Data/StreamingAssets/top.txt", "top");
    EXPECT_EQ(Util::LoadStreamingText("Resources/gameSetting.txt", true), "{\"a\": 1}");
    // With false the name is looked up directly in the streaming folder; with true it is looked up
    // in the Android folder below it.
    EXPECT_EQ(Util::LoadStreamingText("top.txt", false), "top");
    EXPECT_EQ(Util::LoadStreamingText("Resources/none.txt", true), std::nullopt);
    // Successful reads are information, only the missing file warns.
    EXPECT_EQ(CountLogs(engine::LogType::Log, "LoadPackageSync: "), 2);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "LoadPackageSync: "), 1);
}

TEST_F(UtilPackageTest, PackagedPathsCannotLeaveThePackage) {
    WriteFile("Data/outside.txt", "secret");
    // A refused path returns the same nullopt as an absent file, so the return value alone does
    // not tell a caller which of the two happened.
    for (const char* hostile : {"../outside.txt", "../../Data/outside.txt", "/etc/hostname"}) {
        EXPECT_EQ(Util::LoadStreamingText(hostile, true), std::nullopt) << hostile;
    }
}

// Packaged paths are paths, not URLs: escapes stay literal after the file URL is decoded, and
// '?', '#' and '%' are ordinary characters of names and of the package folder.
TEST_F(UtilPackageTest, EscapesAndUrlMarksInPackagedPathsAreLiteral) {
    // Both targets exist, so a name that was decoded by mistake would return their text and not
    // nullopt. From Data/StreamingAssets/Android two climbs reach Data/outside.txt and three reach
    // outside.txt at the scratch root.
    WriteFile("Data/outside.txt", "secret");
    WriteFile("outside.txt", "secret");
    for (const char* hostile : {"%2e%2e/%2e%2e/outside.txt", "%2e%2e/%2e%2e/%2e%2e/outside.txt",
                                "..%2f..%2foutside.txt", "%2E%2E%2F%2E%2E%2Foutside.txt"}) {
        EXPECT_EQ(Util::LoadStreamingText(hostile, true), std::nullopt) << hostile;
    }
    WritePackaged("Resources/a?b#c.txt", "marks");
    // The name on disk really contains %25. Decoding once too often would look for 100%.txt and
    // find nothing.
    WritePackaged("Resources/100%25.txt", "escaped name");
    WritePackaged("Resources/50 %.txt", "percent");
    EXPECT_EQ(Util::LoadStreamingText("Resources/a?b#c.txt", true), "marks");
    EXPECT_EQ(Util::LoadStreamingText("Resources/100%25.txt", true), "escaped name");
    EXPECT_EQ(Util::LoadStreamingText("Resources/50 %.txt", true), "percent");
    EXPECT_EQ(Util::LoadStreamingText("Resources/a", true), std::nullopt) << "no name is cut at '?'";

    // The folder name carries the marks too: a '#', a '?' and %41, which would decode to 'A'. The
    // read works only if the folder part is kept as literal as the file name.
    engine::Application::set_streamingAssetsPath((root_ / "Pack #1 %41?").string());
    WriteFile("Pack #1 %41?/Android/Resources/gameSetting.txt", "{\"ok\": true}");
    EXPECT_EQ(Util::LoadStreamingText("Resources/gameSetting.txt", true), "{\"ok\": true}");
    // The same through jar: URLs on Android.
    engine::Application::set_platform(engine::Platform::Android);
    engine::Application::set_streamingAssetsPath("jar:file:///data/app/base.apk!/assets");
    engine::WebRequest::SetJarRoot((root_ / "Pack #1 %41?").string());
    EXPECT_EQ(Util::LoadStreamingText("Resources/gameSetting.txt", true), "{\"ok\": true}");
    // Below this package root, two decoded climbs would reach the outside.txt written at the
    // scratch root above.
    EXPECT_EQ(Util::LoadStreamingText("%2e%2e/%2e%2e/outside.txt", true), std::nullopt);
}

TEST_F(UtilPackageTest, AndroidJarUrlsMapOntoThePackageFolder) {
    engine::Application::set_platform(engine::Platform::Android);
    engine::Application::set_streamingAssetsPath("jar:file:///data/app/base.apk!/assets");
    // No SetJarRoot call is made here, so the jar root already in effect has to be the folder
    // WritePackaged writes to.
    WritePackaged("Resources/gameSetting.txt", "{}");
    EXPECT_EQ(Util::LoadStreamingText("Resources/gameSetting.txt", true), "{}");
}

TEST_F(UtilPackageTest, AsynchronousReadCallsBackWithTextOrNull) {
    WritePackaged("a.txt", "alpha\n");
    auto host = GameLogic::GameManager::Instance();
    // The outer optional tells whether the callback ran, the inner one holds its argument. The
    // callbacks write here by reference, so these variables must outlive both coroutines.
    std::optional<std::optional<std::string>> found, missing;
    host->StartCoroutine(Util::LoadStreamingTextAsync("a.txt", true, [&](const auto& t) { found = t; }));
    host->StartCoroutine(Util::LoadStreamingTextAsync("b.txt", true, [&](const auto& t) { missing = t; }));
    EXPECT_FALSE(found.has_value());  // not before the request is done
    ASSERT_TRUE(StepUntil([&] { return found.has_value() && missing.has_value(); }));
    EXPECT_EQ(*found, "alpha");
    // Only the outer optional is unwrapped: the callback did run, and it was given a null text.
    EXPECT_EQ(*missing, std::nullopt);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "LoadPackageAsync: "), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "LoadPackageAsync: "), 1);
}

TEST_F(UtilPackageTest, PlatformVersionReturnsWhatTheEarlierCallRead) {
    // Desktop players read the packaged copy when the data directory has none.
    engine::Application::set_platform(engine::Platform::LinuxDesktop);
    WritePackaged("Platform/version.txt", " 1.2.3 \n");
    // The first call returns the still empty field and only starts the read; the text is available
    // to a later call, once frames have run.
    EXPECT_EQ(Util::GetPlatformVersion(), "");
    ASSERT_TRUE(StepUntil([] { return !Util::packGameVersion.empty(); }));
    EXPECT_EQ(Util::GetPlatformVersion(), "1.2.3");
}

TEST_F(UtilPackageTest, DataDirectoryVersionWinsOverThePackage) {
    WritePackaged("Platform/version.txt", "1.0.0");
    // Only the first line counts, without its trailing blank: "2.0.0 \nsecond line" gives "2.0.0".
    Util::WriteFileToDataPath("Platform/version.txt", "2.0.0 \nsecond line");
    auto host = GameLogic::GameManager::Instance();
    host->StartCoroutine(Util::GetPlatformText("Platform/version.txt"));
    EXPECT_EQ(Util::packGameVersion, "2.0.0");  // read at once, before its one-frame wait
}

TEST_F(UtilPackageTest, MissingPackagedVersionIsReported) {
    engine::Application::set_platform(engine::Platform::LinuxDesktop);
    auto host = GameLogic::GameManager::Instance();
    bool finished = false;
    // The flag is passed as a parameter and not captured, because the lambda object is a temporary
    // that is gone after this statement while the coroutine still runs. A captured reference would
    // then be read through a dead closure.
    host->StartCoroutine([](bool& done) -> engine::Routine {
        // Awaiting the inner routine means the flag is set only after it has ended, so its error
        // is already logged when the wait below returns.
        co_await Util::GetPackageText("Platform/version.txt");
        done = true;
    }(finished));
    ASSERT_TRUE(StepUntil([&] { return finished; }));
    EXPECT_EQ(Util::packGameVersion, "");
    EXPECT_EQ(CountLogs(engine::LogType::Error, "File Platform/version.txt no exist in file://"), 1) << AllLogs();
    EXPECT_EQ(CountLogs(engine::LogType::Error, ", Please check it. Error:"), 1);
}

}  // namespace
