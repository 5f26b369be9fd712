/*
 * Covers the JSON document behind the dotted-key lookups and the manager that stores it on disk.
 * The MConfig tests work on text alone. The ConfigManager tests run in a scratch folder:
 * SetNetInfo takes new text and saves it, Init loads the file again, and lookups go through
 * NetInfo. Several tests compare raw file bytes as well as lookups, because memory and disk must
 * agree after both accepted and refused text.
 */
#include <fstream>
#include <sstream>

#include "app/AppConst.h"
#include "app/ConfigManager.h"
#include "app/MConfig.h"
#include "app/tests/CoreTestFixture.h"

namespace {

using GameLogic::ConfigManager;
using GameLogic::MConfig;

constexpr const char* DOCUMENT = R"({"net": {"ip": "a", "port": 9}, "name": "x"})";

// A path must end on a string. "net.port" ends on a number, "net" on an object, and "net.ip.x"
// tries to step into a string, so all three give no value, just like a missing key.
TEST(MConfigTest, DottedLookupGivesOnlyStrings) {
    const MConfig config(DOCUMENT);
    struct Case {
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"net.ip", "a"}, {"net.port", std::nullopt}, {"net.ip.x", std::nullopt},
        {"net", std::nullopt}, {"name", "x"}, {"missing", std::nullopt}, {"net.missing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(config.GetInfo(c.key), c.expected) << c.key;
}

// SetInfo replaces an existing value but adds nothing, so "net.host" stays absent. "net.port" held
// the number 9 and was invisible to GetInfo; once overwritten with the string "10" it can be
// looked up.
TEST(MConfigTest, EditsNeverCreateKeys) {
    MConfig config(DOCUMENT);
    config.SetInfo("net.host", "h");
    EXPECT_EQ(config.GetInfo("net.host"), std::nullopt);
    config.SetInfo("net.port", "10");
    EXPECT_EQ(config.GetInfo("net.port"), "10");
    config.RemoveInfo("net.ip");
    EXPECT_EQ(config.GetInfo("net.ip"), std::nullopt);
    config.RemoveInfo("nothing.here");
    EXPECT_EQ(config.GetInfo("name"), "x");
}

// The first two texts are valid JSON of the wrong kind and the last two do not decode; all of them
// must end in the same state, which encodes as null.
TEST(MConfigTest, TextThatIsNotAnObjectGivesNullInfo) {
    for (const char* text : {"[1]", "\"s\"", "broken", ""}) {
        MConfig config(text);
        EXPECT_FALSE(config.hasInfo()) << text;
        EXPECT_EQ(config.GetInfo("a"), std::nullopt);
        EXPECT_EQ(config.ToJson(), "null");
    }
}

class ConfigManagerTest : public marlin::testing::CoreTest {
protected:
    // The base SetUp comes first because it resets the engine and points the paths at the scratch
    // folder. NetInfo is then dropped so that a document from an earlier test cannot answer
    // lookups in this one.
    void SetUp() override {
        CoreTest::SetUp();
        ConfigManager::Instance()->NetInfo.reset();
    }
    // Reads in binary so the byte order mark is kept for comparison; a file that cannot be opened
    // gives an empty string.
    static std::string FileBytes() {
        std::ifstream in(ConfigManager::configFilePath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ConfigManagerTest, AbsentFileLeavesEveryLookupNull) {
    auto* config = ConfigManager::Instance();
    config->Init();
    EXPECT_EQ(config->NetInfo, nullptr);
    EXPECT_EQ(config->GetConfigInfo("net.ip"), std::nullopt);
}

TEST_F(ConfigManagerTest, SavedDocumentHasBomAndReadsBack) {
    auto* config = ConfigManager::Instance();
    config->SetNetInfo(DOCUMENT);
    EXPECT_EQ(ConfigManager::configFilePath(), GameLogic::AppConst::PersistentDataPath + "config.txt");
    const std::string bytes = FileBytes();
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    // Dropping the document in memory forces the lookups below to be answered from what Init reads
    // off the disk, including its skipping of the mark.
    config->NetInfo.reset();
    config->Init();
    EXPECT_EQ(config->GetConfigInfo("net.ip"), "a");
    EXPECT_EQ(config->GetConfigNetInfo("name"), "x");
    // No temporary files are left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(GameLogic::AppConst::PersistentDataPath)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ConfigManagerTest, TextThatDoesNotDecodeKeepsTheStoredDocument) {
    auto* config = ConfigManager::Instance();
    config->SetNetInfo(DOCUMENT);
    const std::string saved = FileBytes();
    for (std::string_view bad : {"{broken", "{\"net\": {\"ip\": \"a\"", "", "nul"}) {
        SCOPED_TRACE(std::string(bad));
        int errorsBefore = CountLogs(engine::LogType::Error);
        config->SetNetInfo(bad);
        // Exactly one error is expected for each refused text, and neither the file nor the loaded
        // document may change.
        EXPECT_EQ(CountLogs(engine::LogType::Error), errorsBefore + 1);
        EXPECT_EQ(FileBytes(), saved);
        EXPECT_EQ(config->GetConfigInfo("net.ip"), "a");
    }
}

// The text null decodes, unlike "nul" in the test above, so it is accepted and replaces the stored
// document. NetInfo then exists but holds no info, which differs from the absent-file case, where
// NetInfo itself is null.
TEST_F(ConfigManagerTest, JsonNullClearsTheDocumentOnPurpose) {
    auto* config = ConfigManager::Instance();
    config->SetNetInfo(DOCUMENT);
    config->SetNetInfo("null");
    ASSERT_TRUE(config->NetInfo);
    EXPECT_FALSE(config->NetInfo->hasInfo());
    EXPECT_EQ(FileBytes(), "\xEF\xBB\xBFnull");
    EXPECT_EQ(config->GetConfigInfo("net.ip"), std::nullopt);
}

TEST_F(ConfigManagerTest, UnwritableLocationIsLoggedNotThrown) {
    // The data directory is a file: the save must fail and say so.
    std::filesystem::create_directories(root_ / "Persistent");
    WriteFile("Persistent/Android", "a file where the folder should be");
    auto* config = ConfigManager::Instance();
    // An exception escaping from here would fail the test; the failure has to show up as a logged
    // error and as false from SaveToFiles.
    config->SetNetInfo(DOCUMENT);
    EXPECT_FALSE(config->SaveToFiles());
    EXPECT_GE(CountLogs(engine::LogType::Error), 1);
}

}  // namespace
