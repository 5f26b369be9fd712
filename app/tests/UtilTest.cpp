/*
 * Pins down the results of Util's small helpers: version comparison, digests, Base64, number
 * conversion, random ranges, clock readings and log shortcuts. Where a rule has many cases, a
 * table pairs inputs with expected results. The file digests need real files and use the UtilFiles
 * fixture with its scratch folder. The log test changes a process-wide level and has to put it
 * back before it ends.
 */
#include "app/Util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "app/BaseLogger.h"
#include "app/DateUtils.h"
#include "app/tests/BaseLoggerCapture.h"
#include "tests/support/ScratchFolder.h"

namespace {

using engine::Value;
using GameLogic::Util;
namespace fs = std::filesystem;

class UtilFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return scratch_.Write(name, bytes).string(); }
    marlin::testing::ScratchFolder scratch_;
    // Refers to a path held by scratch_ and must stay declared after it, because members are
    // initialised in declaration order.
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST(UtilTest, CompareGameVersionByTheFirstThreeNumbers) {
    // Parts are compared as numbers, so 1.2.10 is above 1.2.9 although it sorts lower as text. A
    // part that is absent or not a number counts as 0: 2.0 equals 2.0.0, and 1.x.3 equals 1.0.3. A
    // fourth part is ignored.
    struct Case {
        const char* a;
        const char* b;
        int32_t result;
    } cases[] = {
        {"1.2.10", "1.2.9", 1}, {"1.10.0", "1.9.9", 1}, {"2.0", "2.0.0", 0},  {"1.2.3", "1.2.4", -1},
        {"1.2.3.9", "1.2.3.1", 0}, {"1.x.3", "1.0.3", 0}, {"", "1.0", -1},   {"1.0", "", 1},
        {"", "", 0},           {"3", "2.9.9", 1},       {" 1.2.3", "1.2.3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::CompareGameVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(UtilTest, DigestsOfText) {
    struct Case {
        const char* text;
        const char* md5;
        const char* hash64;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "F98005666789F37C"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "943AE80873EF22C5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::md5(c.text), c.md5);
        EXPECT_EQ(Util::MD5Encrypt(c.text), c.md5);
        EXPECT_EQ(Util::md5bytes(c.text), c.md5);
        EXPECT_EQ(Util::hash64(c.text), c.hash64);
        EXPECT_EQ(Util::hash64bytes(c.text), c.hash64);
    }
    EXPECT_EQ(Util::md5("中"), "aed1dfbc31703955e64806b799b67645");
    // One input byte gives two '=' of padding, two bytes give one, three give none. The last row
    // shows that UTF-8 bytes are encoded: the character is E4 B8 AD, three bytes, hence four
    // characters without padding.
    struct B64 {
        const char* in;
        const char* out;
    } b64[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"中", "5Lit"}};
    for (const auto& c : b64) EXPECT_EQ(Util::Base64Encode(c.in), c.out) << c.in;
}

TEST_F(UtilFiles, FileDigests) {
    // Not the digest that hash64 gives for the same text: the file form starts from seed 0 without
    // adding Prime5.
    EXPECT_EQ(Util::hash64file(Write("abc", "abc")), "782313FCE90400CD");
    // An empty file yields sixteen zeros while an absent one yields "-", so a caller can tell them
    // apart.
    EXPECT_EQ(Util::hash64file(Write("empty", "")), "0000000000000000");
    EXPECT_EQ(Util::hash64file((dir_ / "missing").string()), "-");
    EXPECT_EQ(Util::hash64file(""), "-");
    EXPECT_EQ(Util::md5file(Write("abc2", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    // 196,625 bytes: 17 are left after three times 65,536, so a short final read is covered as
    // well.
    std::string big(65536 * 3 + 17, 'z');
    EXPECT_EQ(Util::md5file(Write("big", big)), Util::md5(big));  // several read blocks
    // Not regular files: a device that never ends, a folder, a missing path.
    for (const std::string& path : {std::string("/dev/zero"), dir_.string(), (dir_ / "missing").string()}) {
        // The device has to be refused before reading begins, since reading it to the end would
        // never return.
        try {
            Util::md5file(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 tests only for the prefix; the system's own error text after
            // it may vary.
            EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
        }
    }
}

TEST(UtilTest, StandardConversions) {
    // Halves go to the even neighbour: 2.5 becomes 2 and -3.5 becomes -4.
    EXPECT_EQ(Util::Int(Value(2.5)), 2);
    EXPECT_EQ(Util::Int(Value(-3.5)), -4);
    EXPECT_EQ(Util::Int(Value("12")), 12);
    EXPECT_THROW(Util::Int(Value("_5")), std::runtime_error);  // no underscore rule here
    // 5e9 does not fit in 32 bits, so the value must not pass through Int on its way.
    EXPECT_EQ(Util::Long(Value(5e9)), 5000000000);
    EXPECT_EQ(Util::Long(Value()), 0);
    struct Case {
        // Float rounds to two decimals. 0.125 and 0.375 are exact in binary and therefore true
        // ties, which go to the even digits: 0.12 and 0.38.
        Value in;
        float out;
    } cases[] = {{Value(0.125), 0.12f}, {Value(0.375), 0.38f}, {Value("2.345"), 2.35f}, {Value(7), 7.0f},
                 {Value(-1.004), -1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Util::Float(c.in), c.out);
    // Keeps what follows the last underscore, or the whole text if there is none; a trailing
    // underscore leaves an empty id.
    EXPECT_EQ(Util::Uid("role_123_456"), "456");
    EXPECT_EQ(Util::Uid("plain"), "plain");
    EXPECT_EQ(Util::Uid("trailing_"), "");
}

TEST(UtilTest, RandomRanges) {
    // Integers exclude the upper bound while floats may reach it. Collecting the draws shows that
    // 0, 1 and 2 all occur; with 500 draws the chance of missing one is negligible.
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) {
        int32_t r = Util::Random(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        seen.insert(r);
        float f = Util::Random(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Equal bounds return the bound itself, although the integer range is then empty.
    EXPECT_EQ(Util::Random(5, 5), 5);
    EXPECT_EQ(Util::Random(2.5f, 2.5f), 2.5f);
}

TEST(UtilTest, ClockReadings) {
    using namespace std::chrono;
    int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(std::llabs(Util::GetTime() - now), 1000);
    auto parsed = GameLogic::DateUtils::Parse(Util::GetDateTime());
    // Parsing the text back checks format and value together; the two seconds allow for the time
    // between the two readings.
    EXPECT_LE(std::llabs(parsed.ticks - GameLogic::DateUtils::Now().ticks), 2 * GameLogic::DateUtils::TicksPerSecond);
}

TEST(UtilTest, LogShortcutsFollowTheLevel) {
    BaseLoggerCapture log;
    Util::SetLogLevel(3);
    Util::LogError("boom");
    Util::LogWarning("careful");
    // Level 3 let both kinds through, level 4 drops warnings, and level 5 below drops errors too.
    Util::SetLogLevel(4);
    Util::LogWarning("hidden");
    Util::LogError("still");
    Util::SetLogLevel(5);
    Util::LogError("dropped");
    // The level is shared by the whole process, so later tests would lose their log lines if it
    // stayed at 5. The last check confirms that 0 means All.
    Util::SetLogLevel(0);
    std::vector<std::pair<engine::LogType, std::string>> expected = {
        {engine::LogType::Error, "boom , "},
        {engine::LogType::Warning, "careful , "},
        {engine::LogType::Error, "still , "},
    };
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(GameCore::BaseLogger::level.load(), GameCore::LogLevel::All);
}

}  // namespace
