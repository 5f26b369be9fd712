/*
 * Checks how version records are parsed, edited, compared and saved. The first group works on text
 * held in memory and needs no files. The fixture group puts a packaged record on disk, drives the
 * shared manager obtained from Instance(), and judges it by return values, by the saved file read
 * back, and by counting log lines. Absent values are expected as std::nullopt, which keeps them
 * apart from values that are present but empty.
 */
#include "hotupdate/Version.h"

#include <gtest/gtest.h>

#include "hotupdate/ResourceFile.h"
#include "hotupdate/VersionManager.h"
#include "hotupdate/tests/HotupdateFixture.h"

namespace {

using GameLogic::Version;
using GameLogic::VersionManager;
using hotupdate_testing::HotupdateTest;
namespace fs = std::filesystem;

TEST(VersionTest, ReadsStringValuesOnly) {
    const Version record(R"({"version":"1.2.3","num":5,"obj":{"a":"b"},"list":["x"],"empty":""})");
    ASSERT_TRUE(record.HasInfo());
    EXPECT_EQ(record.GetInfo("version"), "1.2.3");
    EXPECT_EQ(record.GetInfo("empty"), "");
    // Values of another JSON type are not converted to text: the number 5 under "num" reads as
    // absent, just like a key that does not exist.
    for (const char* key : {"num", "obj", "list", "missing"}) EXPECT_EQ(record.GetInfo(key), std::nullopt) << key;
}

// Covers both invalid JSON and valid JSON whose top level is not an object; the two must behave
// alike and serialise as null.
TEST(VersionTest, ANonObjectGivesARecordWithoutValues) {
    for (const char* text : {"", "[1,2]", "\"text\"", "42", "{broken", "null"}) {
        Version record(text);
        EXPECT_FALSE(record.HasInfo()) << text;
        EXPECT_EQ(record.GetInfo("version"), std::nullopt) << text;
        EXPECT_EQ(record.ToJson(), "null") << text;
        record.SetInfo("version", "2");  // becomes an object holding just that key
        EXPECT_EQ(record.GetInfo("version"), "2") << text;
    }
}

TEST(VersionTest, SetReplacesInPlaceAndRemoveDrops) {
    Version record(R"({"a":"1","b":"2"})");
    record.SetInfo("a", "3");
    record.SetInfo("c", "4");
    record.RemoveInfo("b");
    record.RemoveInfo("absent");
    // Compares exact text, so it pins the key order and the separators too: "a" keeps its first
    // place after being replaced, and "c" is appended.
    EXPECT_EQ(record.ToJson(), R"({"a":"3", "c":"4"})");
    EXPECT_EQ(Version(record.ToJson()).GetInfo("c"), "4");
}

TEST(VersionTest, CompareGivesTheFirstDifferingPosition) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.2.3", "1.2.4", 3}, {"1.2", "1.2.0", -1}, {"1.02", "1.2", 0}, {"a.1", "a.1", -1},
        {"1.2.3", "1.2.3", 0}, {"2.0", "1.0", 1},    {"1..2", "1..2", -1}, {"", "", -1},
        {"1", "1", 0},         {"1.x", "1.2", -1},   {"99999999999.1", "1.1", -1}, {"-1.0", "-1.1", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionManager::VersionCompare(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(VersionTest, EntryTextForm) {
    ResUpdate::ResourceFile entry{7, "a/b", "00000000000000AB", 10};
    EXPECT_EQ(entry.ToString(), "id:7,fileName:a/b,crc:00000000000000AB,size:10");
}

class VersionManagerTest : public HotupdateTest {};

TEST_F(VersionManagerTest, ReadsThePackagedRecord) {
    WritePackagedRecord(R"({"version":"1.0.5","packageVersion":"1.0","resUrl":"http://res/"})");
    auto* versions = VersionManager::Instance();
    EXPECT_EQ(versions->GetLocalVersion(), "1.0.5");
    EXPECT_EQ(versions->GetVersionInfo("resUrl"), "http://res/");
    EXPECT_EQ(versions->GetVersionInfoStream("packageVersion"), "1.0");
    EXPECT_EQ(CountLogs(engine::LogType::Log, "[VersionManager] Initialize, packaged version record: {\"version\""), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0) << AllLogs();
}

TEST_F(VersionManagerTest, AMissingOrBrokenRecordIsLoggedAndHasNoValues) {
    struct Case {
        const char* label;
        const char* text;  // null: no file
        const char* expectedError;
    };
    const Case cases[] = {{"missing", nullptr, "is missing"},
                          {"array", "[\"1.0\"]", "is not a JSON object"},
                          {"broken", "{\"version\":", "is not a JSON object"}};
    for (const Case& c : cases) {
        // Logs are cleared and the old file removed in each round, so the single expected error
        // belongs to the current case.
        ClearLogs();
        fs::remove(PackageDir() + VersionManager::PACKAGED_RECORD);
        if (c.text) Write(PackageDir() + VersionManager::PACKAGED_RECORD, c.text);
        auto* versions = VersionManager::Instance();
        versions->InitVersions();
        EXPECT_EQ(versions->GetLocalVersion(), std::nullopt) << c.label;
        EXPECT_EQ(versions->GetVersionInfo("resUrl"), std::nullopt) << c.label;
        EXPECT_EQ(CountLogs(engine::LogType::Error, c.expectedError), 1) << c.label << "\n" << AllLogs();
        // An absent package version equals an absent argument, so a lost record still counts as
        // the same when the caller has no value either.
        EXPECT_TRUE(VersionManager::CheckPackageVersionSame(std::nullopt)) << c.label;
        EXPECT_FALSE(VersionManager::CheckPackageVersionSame("1.0")) << c.label;
    }
}

TEST_F(VersionManagerTest, PackageVersionComparison) {
    auto* versions = VersionManager::Instance();
    EXPECT_TRUE(VersionManager::CheckPackageVersionSame(std::nullopt)) << "no record, no value";
    EXPECT_FALSE(VersionManager::CheckPackageVersionSame("1.0")) << "no record, a value";
    WritePackagedRecord(R"({"packageVersion":"1.0"})");
    ASSERT_TRUE(versions->internalVersion);
    EXPECT_TRUE(VersionManager::CheckPackageVersionSame("1.0"));
    EXPECT_FALSE(VersionManager::CheckPackageVersionSame("1.0.0")) << "ordinal text equality";
    EXPECT_FALSE(VersionManager::CheckPackageVersionSame(std::nullopt));
    WritePackagedRecord(R"({"version":"1"})");
    EXPECT_TRUE(VersionManager::CheckPackageVersionSame(std::nullopt));
    EXPECT_FALSE(VersionManager::CheckPackageVersionSame("1.0"));
}

TEST_F(VersionManagerTest, SavingWithoutExternalRecordReplacesOnlyTheVersion) {
    WritePackagedRecord(R"({"version":"1.0.0","packageVersion":"1.0","resUrl":"http://res/"})");
    auto* versions = VersionManager::Instance();
    versions->SaveVersion(ResUpdate::VersionPar{"1.0.7", std::string("http://sdk/")});
    // Reads the file back through a new record, so the checks see what reached the disk and not
    // the manager's memory.
    const Version saved(Read(VersionManager::VersionsFilePath()));
    EXPECT_EQ(VersionManager::VersionsFilePath(), DataDir() + "version.txt");
    EXPECT_EQ(saved.GetInfo("version"), "1.0.7");
    EXPECT_EQ(saved.GetInfo("packageVersion"), "1.0");
    EXPECT_EQ(saved.GetInfo("resUrl"), "http://res/");
    EXPECT_EQ(saved.GetInfo("sdkLodingUrl"), std::nullopt) << "no sdkLodingUrl added";
    EXPECT_EQ(versions->GetLocalVersion(), "1.0.7");
}

TEST_F(VersionManagerTest, SavingWithAnExternalRecordTakesBothValues) {
    WritePackagedRecord(R"({"version":"1.0.0"})");
    auto* versions = VersionManager::Instance();
    versions->externalVersion = std::make_shared<Version>(R"({"version":"1.0.1","resUrl":"http://ext/"})");
    EXPECT_EQ(versions->GetVersionInfo("resUrl"), "http://ext/");
    // The external record wins for GetVersionInfo, whereas GetVersionInfoStream looks at the
    // packaged record, which holds no resUrl here.
    EXPECT_EQ(versions->GetVersionInfoStream("resUrl"), std::nullopt);
    versions->SaveVersion(ResUpdate::VersionPar{"1.0.2", std::string("http://sdk/")});
    const Version saved(Read(VersionManager::VersionsFilePath()));
    EXPECT_EQ(saved.GetInfo("version"), "1.0.2");
    EXPECT_EQ(saved.GetInfo("sdkLodingUrl"), "http://sdk/");
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "Save Vertion Before "), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "Save Vertion Final "), 1);
    EXPECT_EQ(versions->internalVersion->GetInfo("version"), "1.0.0") << "the packaged record is untouched";
}

TEST_F(VersionManagerTest, AnUnwritableTargetIsReportedAndKeepsTheOldFile) {
    auto* versions = VersionManager::Instance();
    fs::create_directories(VersionManager::VersionsFilePath());  // a directory where the file should go
    // The blocked path makes the write fail without relying on file permissions; the failure must
    // come back as false plus one logged error, not as an exception.
    EXPECT_FALSE(versions->SaveToFiles(Version(R"({"version":"1"})")));
    EXPECT_EQ(CountLogs(engine::LogType::Error, "cannot write"), 1);
    EXPECT_TRUE(fs::is_directory(VersionManager::VersionsFilePath()));
}

}  // namespace
