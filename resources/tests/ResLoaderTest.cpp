/*
 * Checks how the loader base reads the path table from its configuration bundle and answers name
 * queries from it. Each test writes a bundle into the package or data folder, calls
 * ReadResourcePathConfig and looks at the table it gets back. A log sink collects errors
 * meanwhile, so the failure cases can require exactly one message along with a usable empty table.
 * A minimal subclass then shows that the queries need nothing but the table.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "resources/ResLoader.h"
#include "resources/tests/ResourceTestFiles.h"

namespace {

using ResMgr::ResLoader;
using ResMgr::ResourcePathConfig;

// Both indexes are 0, so the resource belongs to the path "ui" and the bundle "ui/common".
const char* kTable = R"({"resPathList":["ui"],"resAbNameList":["ui/common"],
  "resInfoList":[{"resName":"UI-DefaultGray","extension":".prefab","resPathIndex":0,"resAbNameIndex":0}],
  "assetBundleList":[{"assetBundleName":"ui/common.bundle","dependences":["shared/base.bundle"]}]})";

class ResLoaderTest : public restest::BundleFolders {
protected:
    void SetUp() override {
        BundleFolders::SetUp();
        engine::Debug::ResetForTests();
        // The sink keeps a pointer to this fixture, so it must not outlive it.
        engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            if (type != engine::LogType::Error) return;
            std::lock_guard lock(mutex_);
            errors_.push_back(message);
        });
    }
    void TearDown() override {
        engine::Debug::ResetForTests();
        BundleFolders::TearDown();
    }
    std::filesystem::path ConfigIn(const std::filesystem::path& folder) const {
        return folder / ResourcePathConfig::ConfigBundleFileName();
    }
    // Counts only messages that begin with "ResLoader:", so errors logged by other layers about
    // the same bad file don't disturb the count.
    size_t TableErrors() {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& e : errors_) n += e.rfind("ResLoader:", 0) == 0 ? 1 : 0;
        return n;
    }

    std::mutex mutex_;  // guards errors_
    std::vector<std::string> errors_;
};

TEST_F(ResLoaderTest, ReadsThePackagedTableWhenNoDownloadedCopyExists) {
    // The second entry shows that the table is picked by its name among other assets.
    restest::WriteBundle(ConfigIn(package()), {{"ResourcePathConfig.asset", kTable}, {"Other.txt", "unused"}});
    auto table = ResLoader::ReadResourcePathConfig();
    EXPECT_EQ(table->GetABName("UI-DefaultGray"), "ui/common.bundle");
    EXPECT_EQ(table->GetAllDependencies("ui/common.bundle"), std::vector<std::string>{"shared/base.bundle"});
    EXPECT_EQ(TableErrors(), 0u);
    // Closed at once: a second read opens the file again.
    EXPECT_EQ(ResLoader::ReadResourcePathConfig()->resInfoList.size(), 1u);
}

TEST_F(ResLoaderTest, DownloadedTableWinsOverThePackagedOne) {
    restest::WriteBundle(ConfigIn(package()), {{"ResourcePathConfig.asset", kTable}});
    std::string newer = kTable;
    // The 11 characters are ui/common with both quotes. The closing quote makes the search hit the
    // name list and not "ui/common.bundle".
    newer.replace(newer.find("\"ui/common\""), 11, "\"ui/common2\"");
    restest::WriteBundle(ConfigIn(data()), {{"ResourcePathConfig.asset", newer}});
    EXPECT_EQ(ResLoader::ReadResourcePathConfig()->GetABName("UI-DefaultGray"), "ui/common2.bundle");
}

struct BadBundle {
    const char* what;
    std::string bytes;  // whole file; empty = no file
};

TEST_F(ResLoaderTest, MissingOrCorruptTableGivesOneErrorAndAnEmptyTable) {
    // Puts the bytes after it where the archive is expected, so those cases fail on their content
    // and not on their length.
    const std::string prefix(ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH, '\0');
    const std::vector<BadBundle> cases = {
        {"no bundle", ""},
        {"garbage after the prefix", prefix + "this is not a zip archive"},
        {"shorter than the prefix", "MRLN"},
        {"no table asset", prefix + restest::MakeZip({{"Something.asset", "{}"}})},
        {"table not JSON", prefix + restest::MakeZip({{"ResourcePathConfig.asset", "{\"resPathList\":["}})},
        {"index out of range",
         prefix + restest::MakeZip({{"ResourcePathConfig.asset",
                                     R"({"resPathList":[],"resAbNameList":["a"],"resInfoList":[{"resName":"A",)"
                                     R"("extension":"","resPathIndex":0,"resAbNameIndex":0}],"assetBundleList":[]})"}})},
    };
    for (const BadBundle& c : cases) {
        // Removes the file of the case before; without this, the first case of an empty string
        // would not be the only thing deciding whether a file exists.
        std::filesystem::remove(ConfigIn(package()));
        if (!c.bytes.empty()) restest::WriteFile(ConfigIn(package()), c.bytes);
        // Errors pile up over all cases, so only the growth since this point belongs to the
        // current one.
        const size_t before = TableErrors();
        auto table = ResLoader::ReadResourcePathConfig();
        ASSERT_NE(table, nullptr) << c.what;
        EXPECT_EQ(table->GetABName("UI-DefaultGray"), "") << c.what;
        EXPECT_TRUE(table->resInfoList.empty()) << c.what;
        // Comparing addresses proves that the bundle is unknown, since an entry with no
        // dependencies would return its own empty list.
        EXPECT_EQ(&table->GetAllDependencies("ui/common.bundle"), &ResourcePathConfig::EmptyStrArray) << c.what;
        EXPECT_EQ(TableErrors() - before, 1u) << c.what;
    }
}

// The base answers name queries from whatever table it holds.
class TableOnlyLoader : public ResLoader {
public:
    void Init() override { ResPathConfig = ReadResourcePathConfig(); }
    AssetPtr LoadAssetOfType(const std::string&, const AssetFilter&) override { return nullptr; }
    // Calls back before returning, with a null asset.
    void LoadAssetAsyncOfType(const std::string& name, AssetFilter, AssetCallback callback) override {
        callback(name, nullptr);
    }
    void UnLoadAsset(const std::string&) override {}
    void ClearFailedMap() override {}
    void UnLoadUnUseAsset() override {}
    void UnLoadAll() override {}
};

TEST_F(ResLoaderTest, BaseAnswersPathAndPresenceFromTheTable) {
    TableOnlyLoader loader;
    // The base starts with an empty table, not a null one, so queries before Init are allowed.
    EXPECT_FALSE(loader.HaveAsset("UI-DefaultGray"));  // empty table before Init
    restest::WriteBundle(ConfigIn(package()), {{"ResourcePathConfig.asset", kTable}});
    loader.Init();
    EXPECT_TRUE(loader.HaveAsset("UI-DefaultGray"));
    EXPECT_FALSE(loader.HaveAsset("Nope"));
    EXPECT_EQ(loader.GetPath("UI-DefaultGray"), "ui/common.bundle");
}

}  // namespace
