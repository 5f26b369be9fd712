/*
 * Checks how the channel name is read from its packaged text file and when a new name is written
 * back to disk. The manager is one shared instance that reads its file once, so a case has to put
 * the file in place and reset the instance before asking for it. Project files are looked for
 * below the working directory, which the second test moves to its scratch root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sdk/SDKChannelConfigManager.h"
#include "sdk/tests/SdkTestFixture.h"

namespace SDK {
namespace {

using engine::LogType;

class SDKChannelConfigManagerTest : public marlin::testing::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        SDKChannelConfigManager::ResetForTests();
        previous_ = std::filesystem::current_path();
    }
    void TearDown() override {
        // Working directory and manager are shared by the whole process; left as they are, they
        // would leak into the next test.
        std::filesystem::current_path(previous_);
        SDKChannelConfigManager::ResetForTests();
        SdkTest::TearDown();
    }
    // A missing file also reads as "", so the tests check existence separately.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path previous_;
};

TEST_F(SDKChannelConfigManagerTest, TheChannelFileAndItsFaults) {
    struct Case {
        const char* label;
        const char* content;  // nullptr: no file
        std::optional<std::string> channel;
        int warnings;  // the missing file is an information line
    };
    // Surrounding white space is trimmed. An empty file gives an empty name, which is not the same
    // as no name: a missing file or one with two lines gives nullopt.
    const Case cases[] = {
        {"a channel name", "  Android_Kelvar\n", "Android_Kelvar", 0},
        {"no file", nullptr, std::nullopt, 0},
        {"two lines", "one\ntwo", std::nullopt, 1},
        {"empty file", "", "", 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root_ / "Data/StreamingAssets/Android/Resources");
        if (c.content) WritePackaged("Resources/SDKChannelConfig.txt", c.content);
        SDKChannelConfigManager::ResetForTests();
        ClearLogs();
        EXPECT_EQ(SDKChannelConfigManager::Instance()->ChannelType(), c.channel) << c.label;
        EXPECT_EQ(CountLogs(LogType::Warning, "SDKChannelConfig: "), c.warnings) << c.label;
        EXPECT_EQ(CountLogs(LogType::Log, "SDKChannelConfig: no channel file"), c.content ? 0 : 1) << c.label;
        EXPECT_EQ(SDKChannelConfigManager::Instance(), SDKChannelConfigManager::Instance()) << "read once";
    }
}

TEST_F(SDKChannelConfigManagerTest, SettingTheChannelWritesTheProjectFilesOnlyWhenItChangesAndTheyExist) {
    WritePackaged("Resources/SDKChannelConfig.txt", "ORLO");
    auto* config = SDKChannelConfigManager::Instance();
    // No project tree (as on a device): only memory changes.
    std::filesystem::current_path(root_);
    config->SetChannelType("iOS_Kelvar");
    EXPECT_EQ(config->ChannelType(), "iOS_Kelvar");
    EXPECT_FALSE(std::filesystem::exists(root_ / SDKChannelConfigManager::PROJECT_FILE));

    std::filesystem::create_directories(root_ / "Assets/Resources");
    std::filesystem::create_directories(root_ / "Assets/StreamingAssets/Android/Resources");
    // The folders exist now, but the name equals the one in memory, so only the next, different
    // name reaches both files.
    config->SetChannelType("iOS_Kelvar");
    EXPECT_FALSE(std::filesystem::exists(root_ / SDKChannelConfigManager::PROJECT_FILE)) << "same value: nothing written";
    config->SetChannelType("Android_Kelvar");
    EXPECT_EQ(Read(root_ / SDKChannelConfigManager::PROJECT_FILE), "Android_Kelvar");
    EXPECT_EQ(Read(root_ / SDKChannelConfigManager::PROJECT_PACKAGED_FILE), "Android_Kelvar");
}

}  // namespace
}  // namespace SDK
