/*
 * Publishes a small content folder from many hand-written manifests and checks which ones are
 * refused, which only draw a warning and what the messages say. Each test builds its manifest as
 * JSON text and passes it to Run, or to Publish or PublishManifest::Load when it needs the
 * diagnostics as data. Errors give exit code 1 and no output folder; dependency cycles and empty
 * bundles are warnings and still give 0. The text streams hold only the latest run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/publish/PublishManifest.h"
#include "tools/publish/Publisher.h"

namespace {

namespace fs = std::filesystem;

using marlin_publish::PublishOptions;

// The three files give the manifests something valid to name, so that a case can use a second or
// third asset without adding a fault of its own.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(content());
        Write("a.txt", "alpha");
        Write("b/b.txt", "beta");
        Write("c/c.prefab", R"({"name":"C"})");
    }

    fs::path content() const { return root_ / "content"; }
    fs::path out() const { return root_ / "out"; }
    void Write(const std::string& rel, const std::string& text) { marlin::testing::TestFiles::Write(content() / rel, text); }
    int Run(const std::string& manifest) {
        Write("publish.json", manifest);
        out_.str("");
        err_.str("");
        PublishOptions options{content(), out(), {}, &out_, &err_};
        return marlin_publish::RunPublish(options);
    }

    marlin::testing::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.path();
    std::ostringstream out_;
    std::ostringstream err_;
};

// mentions is only a part of the error text, so a case fixes the reason for the refusal and not
// the whole message.
struct FaultCase {
    const char* what;
    std::string manifest;
    const char* mentions;
};

std::string Bundles(const std::string& list) { return R"({"bundles":[)" + list + "]}"; }

TEST_F(ContentFolder, EveryManifestFaultIsReportedAndNothingIsWritten) {
    // up points at the parent of the content folder, so up/secret.txt holds no dot-dot and looks
    // local until the link is resolved.
    fs::create_directory_symlink(root_, content() / "up");  // a way out through a link
    // This lands beside the content folder. The file has to exist, so that the escape cases are
    // refused for their location and not because nothing is there.
    Write("../secret.txt", "outside");
    // A valid bundle that other cases build on. Its asset has no name of its own and takes "a"
    // from a.txt, which is the name the duplicate case then repeats from another bundle.
    const std::string a = R"({"name":"a","assets":[{"file":"a.txt"}]})";
    // The two duplicate cases each keep the other name distinct: the first has bundles a and b
    // sharing an asset name, the second has two bundles called a with different assets. 1e400 is
    // correct JSON grammar but exceeds the largest double, about 1.8e308, so the parser rejects
    // it.
    const std::vector<FaultCase> cases = {
        {"not JSON", "{\"bundles\": [", "not valid JSON"},
        {"number beyond a double", "{\"bundles\": [], \"x\": 1e400}", "not valid JSON"},
        {"no bundle list", "{}", "\"bundles\" (a list) is required"},
        {"duplicate logical name",
         Bundles(a + R"(,{"name":"b","assets":[{"name":"a","file":"b/b.txt"}]})"),
         "duplicate logical name \"a\", first at bundles[0].assets[0]"},
        {"duplicate bundle", Bundles(a + R"(,{"name":"a","assets":[{"file":"b/b.txt"}]})"), "duplicate bundle \"a\""},
        {"missing dependency", Bundles(R"({"name":"a","dependencies":["zz"],"assets":[{"file":"a.txt"}]})"),
         "depends on \"zz\", which the manifest does not define"},
        {"dotdot escape", Bundles(R"({"name":"a","assets":[{"file":"../secret.txt"}]})"), "inside the content folder"},
        {"absolute path", Bundles(R"({"name":"a","assets":[{"file":")" + (root_ / "secret.txt").string() + R"("}]})"),
         "inside the content folder"},
        {"symlink escape", Bundles(R"({"name":"a","assets":[{"file":"up/secret.txt"}]})"),
         "resolves outside the content folder"},
        {"missing file", Bundles(R"({"name":"a","assets":[{"file":"none.txt"}]})"), "does not exist"},
        {"upper-case bundle", Bundles(R"({"name":"UI/Main","assets":[{"file":"a.txt"}]})"), "lower-case letters"},
        {"bundle escaping the output", Bundles(R"({"name":"../x","assets":[{"file":"a.txt"}]})"), "relative path"},
        {"bundle carrying the extension", Bundles(R"({"name":"x.bundle","assets":[{"file":"a.txt"}]})"),
         "must not carry the extension"},
        {"configuration bundle name", Bundles(R"({"name":"lzma/resconfigs","assets":[{"file":"a.txt"}]})"), "reserved"},
        {"generated name taken", Bundles(R"({"name":"a","assets":[{"name":"InitResConfig","file":"a.txt"}]})"),
         "generated from \"global\""},
        {"names differing by case in one bundle",
         Bundles(R"({"name":"a","assets":[{"name":"Hero","file":"a.txt"},{"name":"hero","file":"b/b.txt"}]})"),
         "only by case"},
        {"logical name with a slash", Bundles(R"({"name":"a","assets":[{"name":"x/y","file":"a.txt"}]})"),
         "logical name \"x/y\""},
        {"unknown global", R"({"global":["nope"],"bundles":[)" + a + "]}", "\"nope\" is not an asset of any bundle"},
        {"typo in a key", Bundles(R"({"name":"a","dependecies":[],"assets":[{"file":"a.txt"}]})"),
         "unknown key \"dependecies\""},
    };
    // No reset is needed between cases, since a refused manifest leaves no output and the next Run
    // replaces publish.json.
    for (const FaultCase& c : cases) {
        EXPECT_EQ(Run(c.manifest), 1) << c.what;
        EXPECT_NE(err_.str().find(c.mentions), std::string::npos) << c.what << ":\n" << err_.str();
        EXPECT_NE(err_.str().find((content() / "publish.json").string()), std::string::npos) << c.what;
        EXPECT_NE(err_.str().find("nothing written"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(out())) << c.what;
    }
}

// The first bundle gives two errors, the second gives one for its name, and the third gives two: 2
// + 1 + 2 = 5. An exact count shows that one fault neither hides nor repeats another.
TEST_F(ContentFolder, AllProblemsOfOneManifestAreListedTogether) {
    const std::string manifest = Bundles(
        R"({"name":"a","dependencies":["missing"],"assets":[{"file":"a.txt"},{"file":"../x.txt"}]},)"
        R"({"name":"a","assets":[{"file":"b/b.txt"}]},)"
        R"({"name":"Bad","assets":[{"file":"/abs.txt"}]})");
    Write("publish.json", manifest);
    const auto report = marlin_publish::Publish(PublishOptions{content(), out(), {}, nullptr, nullptr});
    EXPECT_FALSE(report.ok);
    // Missing dependency, "..", repeated bundle, bad bundle name and the bad bundle's asset.
    EXPECT_EQ(report.diag.errors.size(), 5u);
    for (const auto& e : report.diag.errors) EXPECT_EQ(e.find((content() / "publish.json").string()), 0u) << e;
}

struct CycleCase {
    const char* what;
    std::string manifest;
    const char* warning;
};

// Each expected text closes the loop by repeating its first bundle, so a bundle that depends on
// itself reads a -> a.
TEST_F(ContentFolder, DependencyCyclesAreWarnedAboutButPublished) {
    const std::vector<CycleCase> cases = {
        {"two bundles",
         Bundles(R"({"name":"a","dependencies":["b"],"assets":[{"file":"a.txt"}]},)"
                 R"({"name":"b","dependencies":["a"],"assets":[{"file":"b/b.txt"}]})"),
         "dependency cycle: a -> b -> a"},
        {"self", Bundles(R"({"name":"a","dependencies":["a"],"assets":[{"file":"a.txt"}]})"), "dependency cycle: a -> a"},
        {"three bundles",
         Bundles(R"({"name":"a","dependencies":["b"],"assets":[{"file":"a.txt"}]},)"
                 R"({"name":"b","dependencies":["c"],"assets":[{"file":"b/b.txt"}]},)"
                 R"({"name":"c","dependencies":["a"],"assets":[{"file":"c/c.prefab"}]})"),
         "dependency cycle: a -> b -> c -> a"},
    };
    // The output folder is not cleared here, so each case after the first publishes over the
    // package of the one before.
    for (const CycleCase& c : cases) {
        EXPECT_EQ(Run(c.manifest), 0) << c.what << ":\n" << err_.str();
        EXPECT_NE(err_.str().find(c.warning), std::string::npos) << c.what << ":\n" << err_.str();
        // One cycle, one warning, however many bundles lie on it.
        EXPECT_EQ(err_.str().find("dependency cycle", err_.str().find("dependency cycle") + 1), std::string::npos);
        EXPECT_NE(out_.str().find("warnings: 1"), std::string::npos) << out_.str();
    }
}

TEST_F(ContentFolder, AChainWithoutCycleHasNoWarning) {
    // c is reached from d both directly and through b, and meeting a bundle twice by separate
    // paths must not be taken for a cycle. d lists no assets, which gives the other warning
    // checked below.
    EXPECT_EQ(Run(Bundles(R"({"name":"a","dependencies":["b"],"assets":[{"file":"a.txt"}]},)"
                          R"({"name":"b","dependencies":["c"],"assets":[{"file":"b/b.txt"}]},)"
                          R"({"name":"c","assets":[{"file":"c/c.prefab"}]},)"
                          R"({"name":"d","dependencies":["b","c"],"assets":[]})")),
              0);
    EXPECT_EQ(err_.str().find("dependency cycle"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("holds no assets"), std::string::npos);
}

// A chain of twenty thousand bundles (the last one closing a cycle) is checked without
// recursion: one warning, no crash.
TEST_F(ContentFolder, LongDependencyChainsAreCheckedWithoutRecursion) {
    const int n = 20000;
    std::string list;
    for (int i = 0; i < n; ++i) {
        // With n at 20000, b0 depends on b1 and so on up to b19999, whose dependency is b0 again.
        const std::string dep = i + 1 < n ? "b" + std::to_string(i + 1) : "b0";
        list += (i ? "," : "") + std::string(R"({"name":"b)") + std::to_string(i) + R"(","dependencies":[")" + dep +
                R"("],"assets":[]})";
    }
    Write("publish.json", Bundles(list));
    marlin_publish::Diagnostics diag;
    // Only the manifest is loaded, so no twenty thousand bundles are written to disk.
    auto manifest = marlin_publish::PublishManifest::Load(content(), content() / "publish.json", diag);
    EXPECT_TRUE(diag.errors.empty()) << diag.errors.front();
    EXPECT_EQ(manifest.bundles.size(), static_cast<size_t>(n));
    int cycles = 0;
    // These bundles have no assets, so other warnings may be present and only those with the cycle
    // text are counted. The match stops at b2 because the full chain would be very long.
    for (const auto& w : diag.warnings) {
        if (w.find("dependency cycle: b0 -> b1 -> b2") != std::string::npos) ++cycles;
    }
    EXPECT_EQ(cycles, 1);
}

}  // namespace
