/*
 * Feeds small JSON documents to DownloadSettings::Apply and checks the background download cap it
 * leaves behind and the warnings it logs. The settings are static and outlive a test, so TearDown
 * clears them. Each case first plants a wrong value, which shows that Apply replaces the cap even
 * when the key is missing or bad.
 */
#include "hotupdate/DownloadSettings.h"

#include <gtest/gtest.h>

#include "app/MiniJSON.h"
#include "app/tests/CoreTestFixture.h"

namespace {

using ResUpdate::DownloadSettings;

class DownloadSettingsTest : public marlin::testing::CoreTest {
protected:
    void TearDown() override {
        DownloadSettings::Clear();
        CoreTest::TearDown();
    }
};

TEST_F(DownloadSettingsTest, TheBackgroundCapIsAnOptionalPositiveWholeNumber) {
    // A missing key gives 0 silently. A value of 1 is raised to 4096 with a warning, while zero,
    // negatives, fractions, strings and 1e300 give 0 with a warning.
    const struct {
        const char* json;
        int64_t cap;
        int warnings;
    } cases[] = {
        {R"({})", 0, 0},
        {R"({"backgroundDownloadBytesPerSecond": 262144})", 262144, 0},
        {R"({"backgroundDownloadBytesPerSecond": 4096})", 4096, 0},
        {R"({"backgroundDownloadBytesPerSecond": 1})", 4096, 1},
        {R"({"backgroundDownloadBytesPerSecond": 0})", 0, 1},
        {R"({"backgroundDownloadBytesPerSecond": -100})", 0, 1},
        {R"({"backgroundDownloadBytesPerSecond": 1.5})", 0, 1},
        {R"({"backgroundDownloadBytesPerSecond": "262144"})", 0, 1},
        {R"({"backgroundDownloadBytesPerSecond": 1e300})", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        DownloadSettings::SetBackgroundBytesPerSecond(999);  // a value from an earlier read never lingers
        // Log lines pile up over the loop, so each case compares with the count taken just before
        // its own Apply.
        const int before = CountLogs(engine::LogType::Warning, "[Deploy] backgroundDownloadBytesPerSecond");
        EXPECT_TRUE(DownloadSettings::Apply(MiniJSON::jsonDecode(c.json)));
        EXPECT_EQ(DownloadSettings::BackgroundBytesPerSecond(), c.cap);
        EXPECT_EQ(CountLogs(engine::LogType::Warning, "[Deploy] backgroundDownloadBytesPerSecond"), before + c.warnings);
    }
    EXPECT_FALSE(DownloadSettings::Apply(MiniJSON::jsonDecode("[1]")));
    EXPECT_EQ(DownloadSettings::BackgroundBytesPerSecond(), 0);
}

}  // namespace
