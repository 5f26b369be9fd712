/*
 * Publishes small manifests with a resource server folder and checks what is laid out there for
 * the client to fetch. The bundles are copied from the package into a folder per package version
 * and platform, along with a file list, a version record and the list of first-package bundles.
 * Publishing again reads that folder as its starting point: unchanged content keeps the version
 * and the files, while changed content moves the version on and keeps the ids of files that stay.
 * Later publishes in a test therefore depend on the earlier ones. Bad input has to be refused,
 * which the tests check by what is missing on disk afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Util.h"
#include "hotupdate/ResourceFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/publish/Publisher.h"
#include "tools/publish/ResourceServerWriter.h"

namespace {

namespace fs = std::filesystem;
using marlin::testing::TestFiles;
using marlin_publish::PublishOptions;
using marlin_publish::ResourceServerWriter;
using ResUpdate::ResourceFile;
using ResUpdate::ResourceFiles;

// Works on a tiny content folder that tests may rewrite between publishes. Content, package and
// server lie side by side under one scratch folder.
class ResourceServerOutput : public ::testing::Test {
protected:
    void SetUp() override {
        Write("a.txt", "alpha");
        Write("b.txt", "beta");
        Write("c.txt", "gamma");
        // One asset per bundle, so changing a text file touches one content bundle. The name
        // sub/three makes a bundle land in a subfolder.
        Manifest(R"({"firstPackage":["one"],"bundles":[
            {"name":"one","assets":[{"file":"a.txt"}]},
            {"name":"two","assets":[{"file":"b.txt"}]},
            {"name":"sub/three","assets":[{"file":"c.txt"}]}]})");
    }

    fs::path content() const { return root_ / "content"; }
    fs::path package() const { return root_ / "package"; }
    fs::path platform() const { return package() / "Android"; }  // where the bundles go
    fs::path server() const { return root_ / "server"; }
    fs::path folder() const { return server() / "1.0" / "Android"; }
    void Write(const std::string& rel, const std::string& text) { TestFiles::Write(content() / rel, text); }
    void Manifest(const std::string& json) { Write("publish.json", json); }

    // Publishes and expects success, so tests of refused input call marlin_publish::Publish
    // themselves. An empty resVersion leaves the choice of version to the publisher. The name
    // hides the free function inside the fixture, which is why that one is written with its
    // namespace.
    marlin_publish::PublishReport Publish(const std::string& resVersion = "") {
        std::ostringstream sink;
        PublishOptions options{content(), package(), {}, &sink, &sink};
        options.server.serverDir = server();
        options.server.packageVersion = "1.0";
        options.server.resVersion = resVersion;
        options.server.resUrl = "http://127.0.0.1:8080/";
        auto report = marlin_publish::Publish(options);
        EXPECT_TRUE(report.ok) << (report.diag.errors.empty() ? "" : report.diag.errors.front());
        return report;
    }
    static ResourceFiles List(const fs::path& path) {
        std::string error;
        auto list = ResourceFiles::Load(path.string(), &error);
        EXPECT_TRUE(list) << error;
        // A list that fails to load is already reported above, and an empty one lets the caller's
        // own checks run on without touching an empty optional.
        return list.value_or(ResourceFiles{});
    }
    static std::map<std::string, ResourceFile> ByName(const ResourceFiles& list) {
        std::map<std::string, ResourceFile> out;
        for (const ResourceFile& f : list.files) out[f.fileName] = f;
        return out;
    }
    // Every file below the server folder with its bytes.
    std::map<std::string, std::string> ServerFiles() const {
        std::map<std::string, std::string> out;
        // Keyed by the path relative to the server folder and holding only bytes, so comparing two
        // snapshots ignores file times.
        for (const auto& entry : fs::recursive_directory_iterator(server()))
            if (entry.is_regular_file()) out[fs::relative(entry.path(), server()).string()] = TestFiles::Read(entry.path());
        return out;
    }

    marlin::testing::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.path();
};

// A first publish: the server folder is checked against the package, and the file list against the
// files beside it.
TEST_F(ResourceServerOutput, LaysOutWhatTheClientFetches) {
    const auto report = Publish();
    EXPECT_EQ(report.server.resVersion, "1.0.0");
    for (const char* name : {"one.bundle", "two.bundle", "sub/three.bundle", "initresconfig.bundle",
                             "lzma/resconfigs.bundle", "files.bundle",
                             "version.txt", "guild.txt"})
        EXPECT_TRUE(fs::is_regular_file(folder() / name)) << name;

    const ResourceFiles list = List(folder() / "files.bundle");
    EXPECT_EQ(list.version, "1.0.0");
    // The three bundles of the manifest, initresconfig and lzma/resconfigs.
    ASSERT_EQ(list.files.size(), 5u) << "every published bundle, the list itself not included";
    for (const ResourceFile& f : list.files) {
        // The list's crc is a hash of the whole file as it lies on the server, prefix included,
        // and not the CRC-32 stored in the prefix.
        EXPECT_EQ(f.crc, GameLogic::Util::hash64file((folder() / f.fileName).string())) << f.fileName;
        EXPECT_EQ(f.size, static_cast<int64_t>(fs::file_size(folder() / f.fileName))) << f.fileName;
        EXPECT_EQ(TestFiles::Read(folder() / f.fileName), TestFiles::Read(platform() / f.fileName)) << f.fileName;
    }
    std::vector<int32_t> ids;
    for (const ResourceFile& f : list.files) ids.push_back(f.id);
    // A first publish numbers the files from 1 in the order of the list. Later ones build on these
    // ids.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5}));

    const auto record = nlohmann::json::parse(TestFiles::Read(folder() / "version.txt"));
    EXPECT_EQ(record["packageVersion"], "1.0");
    EXPECT_EQ(record["version"], "1.0.0");
    const auto guild = nlohmann::json::parse(TestFiles::Read(folder() / "guild.txt"));
    // The bundle with the resource table comes first although the manifest does not name it,
    // followed by the firstPackage bundles with the .bundle ending added.
    EXPECT_EQ(guild, nlohmann::json::parse(R"(["lzma/resconfigs.bundle","one.bundle"])"));

    // The packaged copies: the same list, and the record the client starts from.
    EXPECT_EQ(TestFiles::Read(platform() / "files.bundle"), TestFiles::Read(folder() / "files.bundle"));
    const auto packaged = nlohmann::json::parse(TestFiles::Read(platform() / "Resources/version.txt"));
    EXPECT_EQ(packaged["version"], "1.0.0");
    EXPECT_EQ(packaged["packageVersion"], "1.0");
    EXPECT_EQ(packaged["resUrl"], "http://127.0.0.1:8080/");
}

// The version must not move when nothing changed, otherwise clients would see an update with no
// files in it.
TEST_F(ResourceServerOutput, UnchangedContentRepublishesToTheSameFilesAndVersion) {
    Publish();
    // Taken before the second publish, which writes to the same folders.
    const auto before = ServerFiles();
    const auto packagedList = TestFiles::Read(platform() / "files.bundle");
    const auto report = Publish();
    EXPECT_EQ(report.server.resVersion, "1.0.0");
    EXPECT_EQ(report.server.changedFiles, 0u);
    EXPECT_EQ(ServerFiles(), before);
    EXPECT_EQ(TestFiles::Read(platform() / "files.bundle"), packagedList);
}

TEST_F(ResourceServerOutput, ASecondVersionDiffersOnlyWhereTheContentDid) {
    Publish();
    const auto first = ByName(List(folder() / "files.bundle"));
    Write("b.txt", "beta, changed");
    // Drops sub/three and packs its file as four, so this publish has a changed, a removed and a
    // new bundle at once.
    Manifest(R"({"firstPackage":["one"],"bundles":[
        {"name":"one","assets":[{"file":"a.txt"}]},
        {"name":"two","assets":[{"file":"b.txt"}]},
        {"name":"four","assets":[{"file":"c.txt"}]}]})");
    const auto report = Publish();
    // The last part of the version on the server is raised by one, from 1.0.0 to 1.0.1.
    EXPECT_EQ(report.server.resVersion, "1.0.1");
    EXPECT_EQ(report.server.removedFiles, 1u);
    const ResourceFiles secondList = List(folder() / "files.bundle");
    EXPECT_EQ(secondList.version, "1.0.1");
    const auto second = ByName(secondList);

    // The whole entry has to match, since neither this bundle's name nor its content changed.
    EXPECT_EQ(second.at("one.bundle"), first.at("one.bundle"));
    // Only the id is compared: the table names the bundles, so its content changes along with the
    // manifest.
    EXPECT_EQ(second.at("lzma/resconfigs.bundle").id, first.at("lzma/resconfigs.bundle").id);
    EXPECT_EQ(second.at("two.bundle").id, first.at("two.bundle").id) << "ids carry over";
    EXPECT_NE(second.at("two.bundle").crc, first.at("two.bundle").crc);
    EXPECT_EQ(second.count("sub/three.bundle"), 0u) << "a bundle no longer published leaves the list";
    // Ids 1 to 5 were given out by the first publish. The one freed by sub/three is not used
    // again, so the next is 6.
    EXPECT_EQ(second.at("four.bundle").id, 6) << "a new file gets a new id";
    EXPECT_EQ(nlohmann::json::parse(TestFiles::Read(folder() / "version.txt"))["version"], "1.0.1");
    EXPECT_EQ(nlohmann::json::parse(TestFiles::Read(platform() / "Resources/version.txt"))["version"], "1.0.1");
}

TEST_F(ResourceServerOutput, AnExplicitVersionWinsAndOtherPackagedKeysStay) {
    // Written before the publish, which has to replace version, add its own keys and leave channel
    // alone.
    TestFiles::Write(platform() / "Resources/version.txt", R"({"channel":"test","version":"0.1"})");
    const auto report = Publish("7.3");
    EXPECT_EQ(report.server.resVersion, "7.3");
    const auto packaged = nlohmann::json::parse(TestFiles::Read(platform() / "Resources/version.txt"));
    EXPECT_EQ(packaged["channel"], "test");
    EXPECT_EQ(packaged["version"], "7.3");
}

// One entry is an unknown name and the other is not a string. Both are reported in one run, each
// with its index in firstPackage.
TEST_F(ResourceServerOutput, AFirstPackageNameMustBeABundleOfTheManifest) {
    Manifest(R"({"firstPackage":["nope", 3],"bundles":[{"name":"one","assets":[{"file":"a.txt"}]}]})");
    std::ostringstream sink;
    PublishOptions options{content(), package(), {}, &sink, &sink};
    options.server.serverDir = server();
    const auto report = marlin_publish::Publish(options);
    ASSERT_FALSE(report.ok);
    ASSERT_EQ(report.diag.errors.size(), 2u);
    EXPECT_NE(report.diag.errors[0].find("firstPackage[0]: \"nope\" is not a bundle of the manifest"), std::string::npos);
    EXPECT_NE(report.diag.errors[1].find("firstPackage[1]: must be a bundle name"), std::string::npos);
    // The manifest is checked before the server folder is created.
    EXPECT_FALSE(fs::exists(server()));
}

// The package version becomes a folder name below the server folder. "../up" would resolve to up
// beside it, and an absolute path would replace the server folder altogether when joined.
TEST_F(ResourceServerOutput, APackageVersionThatIsNoFolderNameIsRefused) {
    for (const char* bad : {"../up", "a/b", "", "/abs"}) {
        std::ostringstream sink;
        PublishOptions options{content(), package(), {}, &sink, &sink};
        options.server.serverDir = server();
        options.server.packageVersion = bad;
        const auto report = marlin_publish::Publish(options);
        EXPECT_FALSE(report.ok) << bad;
        EXPECT_FALSE(fs::exists(root_ / "up")) << bad;
    }
}

// The last dot-separated part is raised as a number, so 1.0.9 becomes 1.0.10. If that part is not
// a number, ".1" is appended, and with no version or an empty one the count starts at 1.0.0.
TEST(ResourceServerWriterTest, NextVersion) {
    EXPECT_EQ(ResourceServerWriter::NextVersion(std::nullopt), "1.0.0");
    EXPECT_EQ(ResourceServerWriter::NextVersion(""), "1.0.0");
    EXPECT_EQ(ResourceServerWriter::NextVersion("1.0.9"), "1.0.10");
    EXPECT_EQ(ResourceServerWriter::NextVersion("7"), "8");
    EXPECT_EQ(ResourceServerWriter::NextVersion("1.0.beta"), "1.0.beta.1");
}

}  // namespace
