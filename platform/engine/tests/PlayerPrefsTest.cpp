/*
 * Drives a key-value settings store through its JSON file: values are set, the engine is reset as
 * if the process had restarted, and the values are read back from disk. Every test has its own
 * scratch folder, which the persistent data path points to, and several plant files there directly
 * to stage a crash, unusable content or numbers out of range. Beside the values returned, the
 * tests count log entries and files whose names hold a marker.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/tests/EngineTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        file = dir / "playerprefs.json";
        // Restart sets the same path again after its reset, so the store resolves to the same file
        // before and after.
        Application::set_persistentDataPath(dir.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // What a fresh process would see: the engine forgets everything in memory.
    void Restart() {
        Engine::Reset();
        Application::set_persistentDataPath(dir.string());
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the engine looks. Binary mode keeps them exact for the later byte-for-byte
    // comparison.
    static void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Matches the part anywhere in a name and looks only in the folder itself, not in subfolders.
    int CountFiles(const std::string& part) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(part) != std::string::npos) ++n;
        return n;
    }

    marlin::testing::ScratchFolder scratch_;
    // Refers into scratch_, so scratch_ must stay declared above it: members are initialised in
    // declaration order.
    const fs::path& dir = scratch_.path();
    fs::path file;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    PlayerPrefs::SetInt("gameStart", 2);
    PlayerPrefs::SetFloat("MusicVolumeKey", 0.75f);
    PlayerPrefs::SetString("multi_language", "zh-CN 中文");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_EQ(PlayerPrefs::filePath(), file.string());
    EXPECT_TRUE(fs::exists(file)) << "written through on every change";
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                  fs::perms::others_read)
        << "an ordinary file (rw-r--r--), not a private temporary";
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("gameStart"), 2);
    // 0.75 is exact in binary, so plain equality holds after a trip through text.
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolumeKey"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("multi_language"), "zh-CN 中文");
    // Checked after the restart, so the deletion must have reached the file and not only memory.
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    PlayerPrefs::DeleteAll();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("gameStart"));
    EXPECT_EQ(CountFiles(".tmp-"), 0);
}

TEST_F(PlayerPrefsTest, TypesAndFallbacks) {
    PlayerPrefs::SetInt("i", -7);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "text");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // A key read as another type gives the fallback (here 99 / 9.5 / "fb").
    const Case cases[] = {
        {"i", -7, 9.5f, "fb"},
        {"f", 99, 1.5f, "fb"},
        {"s", 99, 9.5f, "text"},
        {"missing", 99, 9.5f, "fb"},
    };
    // The fallbacks differ from all stored values, so each result shows whether the store or the
    // fallback answered.
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 9.5f), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "fb"), c.asString) << c.key;
    }
    PlayerPrefs::SetString("i", "now a string");
    // The string replaced the integer under the same key; the old -7 does not linger for integer
    // reads.
    EXPECT_EQ(PlayerPrefs::GetInt("i", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("unset"), 0);
}

TEST_F(PlayerPrefsTest, StoredIntegersOutsideIntGiveTheFallback) {
    // "top" and "bottom" are the last values a 32-bit int holds, "over" and "neg" one step
    // outside. "max" is the largest unsigned 64-bit number: wrapped to signed it would be -1 and
    // seem to fit, so the range must be checked before narrowing.
    WriteFile(file, R"({"max": 18446744073709551615, "big": 9223372036854775808, "neg": -2147483649,
                       "over": 2147483648, "top": 2147483647, "bottom": -2147483648})");
    Restart();
    const struct {
        const char* key;
        int value;
    } cases[] = {{"max", 42}, {"big", 42}, {"neg", 42}, {"over", 42}, {"top", 2147483647}, {"bottom", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(PlayerPrefs::GetInt(c.key, 42), c.value) << c.key;
}

TEST_F(PlayerPrefsTest, ACrashMidWriteLeavesTheLastWholeFile) {
    PlayerPrefs::SetInt("gameStart", 2);
    PlayerPrefs::SetString("GuildUpdate", "done");
    // A crash during the next write leaves its temporary file half written; the target is
    // only ever replaced by rename, so it still holds the previous whole store.
    WriteFile(dir / "playerprefs.json.tmp-a1b2c3", "{\"gameStart\": 3, \"Guild");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("gameStart"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("GuildUpdate"), "done");
    EXPECT_EQ(CountFiles(".tmp-"), 0) << "leftovers are cleaned up";
    EXPECT_EQ(CountLogs(LogType::Error), 0) << AllLogs();
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    // The array and the nested object are valid JSON, yet refused: the store takes one object of
    // flat values.
    const std::string bad[] = {"{\"gameStart\": 2,", "[1, 2, 3]", "{\"nested\": {\"a\": 1}}", "", "\xff\xfe garbage"};
    for (const auto& text : bad) {
        // Emptied each round, so the count of kept files belongs to this text alone.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(file, text);
        Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("gameStart")) << text;
        EXPECT_EQ(CountFiles(".corrupt-"), 1) << text;
        PlayerPrefs::SetInt("fresh", 1);
        // The second restart shows that the new store loads cleanly and is not itself set aside.
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << text;
        EXPECT_EQ(CountFiles(".corrupt-"), 1) << text;
        // Nothing is lost: the kept file holds exactly what was there.
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(".corrupt-") == std::string::npos) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, text);
        }
    }
    // One entry for each of the five texts, so the second restart in a round logs nothing more.
    EXPECT_EQ(CountLogs(LogType::Error, "unreadable"), 5);
}

TEST_F(PlayerPrefsTest, RefusesValuesThatWouldCorruptTheFile) {
    PlayerPrefs::SetFloat("f", 2.0f);
    // JSON has no number for NaN or infinity. The refusal leaves the earlier 2.0 in place.
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("g", std::numeric_limits<float>::infinity());
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it.
    PlayerPrefs::SetString("s", std::string("bad \xc3\x28 utf8"));
    PlayerPrefs::SetInt(std::string("key \xff"), 1);
    // One error for each refused call: NaN, infinity, the bad value and the bad key.
    EXPECT_EQ(CountLogs(LogType::Error), 4) << AllLogs();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("g"));
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    EXPECT_EQ(CountFiles(".corrupt-"), 0);
}

TEST_F(PlayerPrefsTest, FailedWriteIsLoggedAndKeptInMemory) {
    // The file's directory cannot exist: a plain file sits where it should be.
    WriteFile(dir / "notadir", "x");
    PlayerPrefs::SetFilePath((dir / "notadir" / "playerprefs.json").string());
    PlayerPrefs::SetInt("k", 3);
    // The value is still served from memory; Save returning false is how a caller learns that it
    // is not on disk.
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_GE(CountLogs(LogType::Error), 1);
}

}  // namespace
}  // namespace engine
