/*
 * Checks the paths Util builds for each platform, its file access in the data directory, and the
 * answers of its extraction, runtime-file and network queries. The path tests only set the
 * platform and the three base folders in Application and compare strings. The file tests create
 * real files in the fixture's scratch tree and watch how the answers change. Platform, folders and
 * AppConst settings are process-wide, so a test that needs particular values sets them before it
 * calls Util.
 */
#include <filesystem>

#include "app/AppConst.h"
#include "app/Util.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Application.h"

namespace {

using engine::Application;
using engine::Platform;
using GameLogic::AppConst;
using GameLogic::Util;

class UtilPathsTest : public marlin::testing::CoreTest {
protected:
    // Sets all four inputs together, so that no base folder from an earlier table row leaks into
    // the next one.
    void Place(Platform platform, std::string data, std::string persistent, std::string streaming) {
        Application::set_platform(platform);
        Application::set_dataPath(std::move(data));
        Application::set_persistentDataPath(std::move(persistent));
        Application::set_streamingAssetsPath(std::move(streaming));
    }
};

TEST_F(UtilPathsTest, PathTablePerPlatform) {
    struct Case {
        Platform platform;
        // Only WindowsEditor appears with both values. Debug mode moves its data path from
        // c:/marlin/Android/ into the project's StreamingAssets folder.
        bool debugMode;
        const char* dataPath;
        const char* relative;
        const char* relativeFile;
        const char* original;
        // A bare path on the iOS and editor rows. On the Android and desktop rows it equals the
        // original column, URL scheme included, so it cannot be passed to plain file functions
        // there.
        const char* originalFile;
        // Derived from the data path /d on every row, even on desktop, where the two columns
        // before it follow the packaged path /s.
        const char* appRoot;
    };
    // data path /d, persistent path /p, packaged path /s.
    const Case cases[] = {
        {Platform::Android, false, "/p/marlin/Android/", "file:////p/marlin/Android/", "/p/marlin/Android/",
         "jar:file:///d!/assets/Android/", "jar:file:///d!/assets/Android/", "jar:file:///d!/assets/Android/"},
        {Platform::IOS, false, "/p/marlin/Android/", "file:////p/marlin/Android/",
         "/p/marlin/Android/", "file:////d/Raw/Android/", "/d/Raw/Android/", "/d/Raw/Android/"},
        {Platform::WindowsEditor, true, "/d/StreamingAssets/Android//",
         "file:////d/StreamingAssets/Android//", "/d/StreamingAssets/Android//",
         "file:////d/StreamingAssets/Android/", "/d/StreamingAssets/Android/", "/d/StreamingAssets/Android/"},
        {Platform::WindowsEditor, false, "c:/marlin/Android/", "file:///c:/marlin/Android/",
         "c:/marlin/Android/", "file:////d/StreamingAssets/Android/", "/d/StreamingAssets/Android/",
         "/d/StreamingAssets/Android/"},
        {Platform::MacEditor, false, "/marlin/Android/", "file:////marlin/Android/", "/marlin/Android/",
         "file:////d/StreamingAssets/Android/", "/d/StreamingAssets/Android/", "/d/StreamingAssets/Android/"},
        {Platform::WindowsDesktop, true, "c:/marlin/Android/", "file:///s/Android/", "/s/Android/",
         "file:///s/Android/", "file:///s/Android/", "/d/StreamingAssets/Android/"},
        {Platform::LinuxDesktop, false, "c:/marlin/Android/", "file:///s/Android/", "/s/Android/",
         "file:///s/Android/", "file:///s/Android/", "/d/StreamingAssets/Android/"},
    };
    // Platform and debug mode change from row to row within one process, so the table also fails
    // if Util kept a path computed for an earlier row.
    for (const auto& c : cases) {
        Place(c.platform, "/d", "/p", "/s");
        AppConst::DebugMode = c.debugMode;
        const std::string label = std::string(engine::PlatformName(c.platform)) + (c.debugMode ? " debug" : "");
        EXPECT_EQ(Util::DataPath(), c.dataPath) << label;
        EXPECT_EQ(Util::GetRelativePath(), c.relative) << label;
        EXPECT_EQ(Util::GetRelativePath_File(), c.relativeFile) << label;
        // Checked against the same columns as the two calls above: on these rows both pairs must
        // agree.
        EXPECT_EQ(Util::GetAvaliableRelativePath(), c.relative) << label;
        EXPECT_EQ(Util::GetAvaliableRelativePath_File(), c.relativeFile) << label;
        EXPECT_EQ(Util::GetOriginalPath(), c.original) << label;
        EXPECT_EQ(Util::GetOriginalPath_File(), c.originalFile) << label;
        EXPECT_EQ(Util::AppRootPath(), c.appRoot) << label;
        // Depends on the packaged path alone, which is /s for all rows, so a literal takes the
        // place of a column.
        EXPECT_EQ(Util::AppContentPath(), "/s/Android/") << label;
    }
}

TEST_F(UtilPathsTest, AndroidDataPathLowerCasesTheAppName) {
    Place(Platform::Android, "/data/app/base.apk", "/data/x/files", "jar:file:///data/app/base.apk!/assets");
    EXPECT_EQ(Util::DataPath(), "/data/x/files/marlin/Android/");
    EXPECT_EQ(Util::GetRelativePath(), "file:////data/x/files/marlin/Android/");
    // The jar: URL passes through unchanged, and the platform folder goes between it and the name.
    EXPECT_EQ(Util::CombineWithPlatform("Resources/gameSetting.txt"),
              "jar:file:///data/app/base.apk!/assets/Android/Resources/gameSetting.txt");
}

TEST_F(UtilPathsTest, DataDirectoryFilesStayInsideTheirRoot) {
    // The write creates the parent folders deep/new/dir itself; none of them is made beforehand.
    EXPECT_TRUE(Util::WriteFileToDataPath("deep/new/dir/a.txt", "hello"));
    EXPECT_TRUE(Util::IsFileExist("deep/new/dir/a.txt"));
    EXPECT_EQ(Util::ReadFileFromDataPath("deep/new/dir/a.txt"), "hello");
    // A second write replaces the old text and does not append to it.
    EXPECT_TRUE(Util::WriteFileToDataPath("deep/new/dir/a.txt", "again"));
    EXPECT_EQ(Util::ReadFileFromDataPath("deep/new/dir/a.txt"), "again");
    EXPECT_EQ(Util::ReadFileFromDataPath("missing.txt"), std::nullopt);
    EXPECT_FALSE(Util::IsFileExist("missing.txt"));

    // With a data directory of the form persistent/marlin/Android/, two climbs would land exactly
    // on this file, so a read that followed the path would return its text.
    WriteFile("Persistent/secret.txt", "outside");
    // The third name enters a folder before it climbs: a/../../x.txt reduces to ../x.txt. Looking
    // only at the start of a name would let it through.
    for (const char* hostile : {"../../secret.txt", "/etc/passwd", "a/../../x.txt", ""}) {
        // Cleared for each name, so the count of 3 below means one error each from the write, the
        // read and the existence check.
        ClearLogs();
        EXPECT_FALSE(Util::WriteFileToDataPath(hostile, "x")) << hostile;
        EXPECT_EQ(Util::ReadFileFromDataPath(hostile), std::nullopt) << hostile;
        EXPECT_FALSE(Util::IsFileExist(hostile)) << hostile;
        EXPECT_EQ(CountLogs(engine::LogType::Error), 3) << hostile;
    }
    // GetFileText takes a full path and is not tied to the data directory. The unchanged text also
    // shows that the refused writes left the file alone.
    EXPECT_EQ(Util::GetFileText((root_ / "Persistent/secret.txt").string()), "outside");
    const std::string missing = (root_ / "nope.txt").string();
    try {
        Util::GetFileText(missing);
        ADD_FAILURE() << "a missing file must fail at the caller";
    } catch (const std::runtime_error& e) {
        // Unlike ReadFileFromDataPath, which returns nullopt, this call throws, and the message
        // carries the full path.
        EXPECT_EQ(std::string(e.what()), "Could not find file '" + missing + "'.");
    }
}

TEST_F(UtilPathsTest, ExtractedNeedsFolderLuaFolderAndFileList) {
    EXPECT_FALSE(Util::IsExracted());
    // This creates the data directory along with its lua folder, so only files.txt is lacking for
    // the next check. DataPath ends in a slash, which is why the name can simply be appended.
    std::filesystem::create_directories(Util::DataPath() + "lua");
    EXPECT_FALSE(Util::IsExracted());
    Util::WriteFileToDataPath("files.txt", "list");
    EXPECT_TRUE(Util::IsExracted());
}

TEST_F(UtilPathsTest, RuntimeFileCheckInTheEditor) {
    EXPECT_EQ(Util::CheckRuntimeFile(), 0);  // a device build never checks
    Application::set_platform(Platform::LinuxEditor);
    EXPECT_EQ(Util::CheckRuntimeFile(), -1);
    // The packaged folder now exists but lacks files.txt, and the result stays -1: the list
    // counts, not the folder.
    WriteFile("Data/StreamingAssets/Android/other.txt", "x");
    EXPECT_EQ(Util::CheckRuntimeFile(), -1);
    WriteFile("Data/StreamingAssets/Android/files.txt", "x");
    // The checks run in order. Once the file list is found, -2 reports that the generated sources
    // are absent; 0 needs both.
    EXPECT_EQ(Util::CheckRuntimeFile(), -2);
    WriteFile("Data/Marlin/Source/Generate/Wrap.cpp", "x");
    EXPECT_EQ(Util::CheckRuntimeFile(), 0);
}

TEST_F(UtilPathsTest, NetworkQueriesAndUrls) {
    struct Case {
        engine::NetworkReachability reachability;
        // Carrier data sets the two apart: the network is available, but it is not wifi.
        bool available, wifi;
    };
    const Case cases[] = {
        {engine::NetworkReachability::NotReachable, false, false},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, false},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
    };
    for (const auto& c : cases) {
        Application::set_internetReachability(c.reachability);
        EXPECT_EQ(Util::NetAvailable(), c.available);
        EXPECT_EQ(Util::IsWifi(), c.wifi);
    }
    Util::OpenUrl("https://example.org/a");
    Util::OpenBrowser("https://example.org/b");
    // Both calls end up in the same list, in call order.
    EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
    // The address is taken from AppConst at call time, so a value assigned late is still honoured.
    AppConst::Download_apk_Url = "https://example.org/app.apk";
    EXPECT_EQ(Util::GetDownloadPackageUrl(), "https://example.org/app.apk");
}

}  // namespace
