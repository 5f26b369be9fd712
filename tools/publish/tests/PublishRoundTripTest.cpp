/*
 * Publishes the sample content into a scratch folder and checks the package from the outside and
 * then through the client's own code. The bundles are opened with plain libzip behind their prefix
 * and compared with the source files, and the prefix fields are recomputed from the raw bytes. The
 * resource table is parsed and queried for bundle names, paths and dependencies, and finally the
 * resource loader and the engine load from the same package. Each test publishes for itself, so
 * none depends on what another left behind. The loader finds the package through static paths in
 * ResConfig, which have to be set before it reads and cleared afterwards.
 */
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"
#include "resources/ResConfig.h"
#include "resources/ResLoader.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/publish/Publisher.h"

namespace {

namespace fs = std::filesystem;

using marlin_publish::PublishOptions;
using marlin_publish::PublishReport;

// Reads n bytes from offset at as a little-endian number, taking the last byte first so that b[at]
// ends up lowest: 01 00 00 00 gives 1. The cast to unsigned char stops a byte of 0x80 or more from
// being sign-extended over the higher bits. The index is not checked, so the caller must know that
// at + n bytes exist.
uint64_t LE(const std::string& b, size_t at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Entries of the archive that starts after the prefix, read with plain libzip.
std::map<std::string, std::string> ReadEntries(const fs::path& path) {
    std::map<std::string, std::string> entries;
    zip_error_t ze;
    zip_error_init(&ze);
    // The start offset makes libzip see the archive as if the file began right after the prefix,
    // and -1 means up to the end of the file. Opened from offset 0, the prefix would count as part
    // of the archive.
    zip_source_t* src = zip_source_file_create(path.c_str(), ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH, -1, &ze);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. The empty map handed back instead then fails the
    // callers' checks of size or presence.
    EXPECT_NE(za, nullptr) << path << ": " << zip_error_strerror(&ze);
    if (!za) {
        // A failed zip_open_from_source leaves the source with the caller, so it is freed here.
        // Once the open succeeds the archive owns it, and zip_close releases it.
        if (src) zip_source_free(src);
        zip_error_fini(&ze);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        // An empty entry is compared with its own method and so passes whatever it is, since there
        // is nothing to deflate. An entry with content must be deflated.
        EXPECT_EQ(st.comp_method, st.size == 0 ? st.comp_method : ZIP_CM_DEFLATE) << st.name;
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(f, data.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        // Keyed by name, so two entries of the same name would leave one element and show up as a
        // wrong size in the callers.
        entries[st.name] = data;
    }
    zip_close(za);
    zip_error_fini(&ze);
    return entries;
}

// Supplies the sample content and a fresh scratch folder for each test. gtest builds a new fixture
// object per test, so packages never meet unless one test publishes twice.
class SamplePublish : public ::testing::Test {
protected:
    static fs::path Content() { return fs::path(MARLIN_SOURCE_DIR) / "samples"; }
    // The package's platform folder, where the bundles go.
    static fs::path Platform(const fs::path& package) { return package / "Android"; }
    void TearDown() override {
        // These paths are static and outlive the fixture. Left set, they would point later tests
        // in the same process at this test's scratch folder.
        ResMgr::ResConfig::PersistentDataPath.clear();
        ResMgr::ResConfig::StreamPath.clear();
    }
    PublishReport PublishTo(const fs::path& out) {
        // Takes the publisher's output and drops it. The options hold only its address, so it has
        // to live until Publish returns.
        std::ostringstream sink;
        return marlin_publish::Publish(PublishOptions{Content(), out, {}, &sink, &sink});
    }
    marlin::testing::ScratchFolder scratch_;
    // Bound to the path held by scratch_, and so declared after it: members are initialised in the
    // order of declaration.
    const fs::path& root_ = scratch_.path();
};

// Compares entry by entry with the source files, then checks the totals in the report against the
// same bundles.
TEST_F(SamplePublish, BundlesHoldOneEntryPerAssetAfterThePrefix) {
    const fs::path out = root_ / "package";
    const PublishReport report = PublishTo(out);
    ASSERT_TRUE(report.ok) << (report.diag.errors.empty() ? "" : report.diag.errors[0]);
    EXPECT_TRUE(report.diag.warnings.empty());

    // Bundle file, then entry name, then source file below content/. An entry carries the bare
    // file name without its folder, so ui/login/LoginPanel.prefab is stored as LoginPanel.prefab.
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"shared/base.bundle", {{"GameFontConfig.txt", "shared/GameFontConfig.txt"}}},
        {"ui/common.bundle", {{"UI-DefaultGray.prefab", "ui/UI-DefaultGray.prefab"},
                              {"CommonStrings.txt", "ui/CommonStrings.txt"}}},
        {"ui/login.bundle", {{"LoginPanel.prefab", "ui/login/LoginPanel.prefab"},
                             {"LoginTips.txt", "ui/login/LoginTips.txt"}}},
        {"lz4/updatepanel.bundle", {{"Language.json", "update/Language.json"},
                                    {"UpdatePanel.prefab", "update/UpdatePanel.prefab"}}},
        {"audio/sounds.bundle", {{"LoginMusic.ogg", "audio/LoginMusic.ogg"}, {"Click.wav", "audio/Click.wav"},
                                 {"Toggle.wav", "audio/Toggle.wav"}, {"GameAudioMixer.mixer", "audio/GameAudioMixer.mixer"}}},
        {"config/game.bundle", {{"GameRules.json", "config/GameRules.json"}}},
    };
    for (const auto& [bundle, assets] : expected) {
        const auto entries = ReadEntries(Platform(out) / bundle);
        // Equal counts here plus the lookup of each expected name below prove that the bundle
        // holds exactly these entries and no extra one.
        ASSERT_EQ(entries.size(), assets.size()) << bundle;
        for (const auto& [entry, source] : assets) {
            ASSERT_TRUE(entries.count(entry)) << bundle << " lacks " << entry;
            EXPECT_EQ(entries.at(entry), marlin::testing::TestFiles::Read(Content() / "content" / source)) << entry;
        }
    }
    EXPECT_EQ(report.bundles.size(), expected.size() + 3);  // + global list, + scripts' InitLuas, + table
    // The 12 assets listed above plus the two generated ones, InitResConfig and InitLuas. The
    // table's own asset is not counted.
    EXPECT_EQ(report.assetCount, 14u);
    // Sums the sizes on disk, so totalBytes has to include the prefixes and not just the archives.
    uint64_t total = 0;
    for (const auto& b : report.bundles) total += fs::file_size(Platform(out) / b.fileName);
    EXPECT_EQ(report.totalBytes, total);

    const auto global = ReadEntries(Platform(out) / "initresconfig.bundle");
    ASSERT_TRUE(global.count("InitResConfig.asset"));
    // JSON arrays compare in order, so UI-DefaultGray has to come first.
    EXPECT_EQ(nlohmann::json::parse(global.at("InitResConfig.asset"))["Configs"],
              nlohmann::json({"UI-DefaultGray", "GameFontConfig"}));
}

// Checks the 128-byte prefix field by field: the magic at 0, a 4-byte 1 at 4, the archive length
// in 8 bytes at 8, the archive's CRC-32 in 4 bytes at 16, then zeros up to the archive.
TEST_F(SamplePublish, PrefixCarriesMagicLengthAndArchiveCrc) {
    const fs::path out = root_ / "package";
    ASSERT_TRUE(PublishTo(out).ok);
    for (const char* bundle : {"ui/common.bundle", "lzma/resconfigs.bundle"}) {
        const std::string bytes = marlin::testing::TestFiles::Read(Platform(out) / bundle);
        // Stops the test before the substr and LE calls below, which need the full prefix to be
        // there.
        ASSERT_GT(bytes.size(), 128u);
        const std::string archive = bytes.substr(128);
        EXPECT_EQ(bytes.substr(0, 4), "MRLN");
        EXPECT_EQ(LE(bytes, 4, 4), 1u);
        EXPECT_EQ(LE(bytes, 8, 8), archive.size());
        EXPECT_EQ(LE(bytes, 16, 4),
                  crc32(0, reinterpret_cast<const Bytef*>(archive.data()), static_cast<uInt>(archive.size())));
        // The search starts after the last field and gives 128 only if bytes 20 to 127 are all
        // zero and the archive's first byte is not.
        EXPECT_EQ(bytes.find_first_not_of('\0', 20), 128u);
        EXPECT_EQ(archive.substr(0, 2), "PK");
    }
}

// Reads the table back through the client's parser and asks it the questions the client would.
TEST_F(SamplePublish, TableIndexesEveryAssetAndTheDependencyChain) {
    const fs::path out = root_ / "package";
    ASSERT_TRUE(PublishTo(out).ok);
    const auto entries = ReadEntries(Platform(out) / "lzma/resconfigs.bundle");
    ASSERT_EQ(entries.size(), 1u);
    std::string error;
    auto table = ResMgr::ResourcePathConfig::FromJson(entries.at("ResourcePathConfig.asset"), &error);
    ASSERT_TRUE(table) << error;
    // Names stand here without the .bundle ending that GetABName returns, and in a fixed order.
    // The bundle that holds the table is not listed in it.
    EXPECT_EQ(table->resAbNameList,
              (std::vector<std::string>{"shared/base", "ui/common", "ui/login", "lz4/updatepanel", "audio/sounds",
                                        "config/game", "initresconfig", "lua/scripts"}));
    EXPECT_EQ(table->GetABName("LoginPanel"), "ui/login.bundle");
    EXPECT_EQ(table->GetABName("CommonStrings"), "ui/common.bundle");  // named after its file
    EXPECT_EQ(table->GetABName("InitResConfig"), "initresconfig.bundle");
    EXPECT_EQ(table->GetPath("LoginPanel"), "content/ui/login/LoginPanel.prefab");
    EXPECT_EQ(table->GetPath("GameRules"), "content/config/GameRules.json");
    EXPECT_EQ(table->GetABName("InitLuas"), "lua/scripts.bundle");
    // Only the next step is returned: ui/login gives ui/common but not shared/base, on which
    // ui/common depends in turn. The whole chain has to be followed bundle by bundle.
    EXPECT_EQ(table->GetAllDependencies("ui/login.bundle"), std::vector<std::string>{"ui/common.bundle"});
    EXPECT_EQ(table->GetAllDependencies("ui/common.bundle"), std::vector<std::string>{"shared/base.bundle"});
    EXPECT_TRUE(table->GetAllDependencies("shared/base.bundle").empty());
    EXPECT_EQ(table->GetABName("LoginMusic"), "audio/sounds.bundle");
    EXPECT_EQ(table->resInfoList.size(), 14u);
    EXPECT_EQ(table->ToJson(), entries.at("ResourcePathConfig.asset"));  // stored exactly as written
}

// Settings and scripts must arrive byte for byte. The scripts go to ManagedResources beside the
// platform folder, not inside it.
TEST_F(SamplePublish, PackageHoldsTheSettingsTheLooseScriptsAndInitLuas) {
    const fs::path out = root_ / "package";
    const PublishReport report = PublishTo(out);
    ASSERT_TRUE(report.ok) << (report.diag.errors.empty() ? "" : report.diag.errors[0]);
    EXPECT_EQ(marlin::testing::TestFiles::Read(Platform(out) / "Resources/gameSetting.txt"), marlin::testing::TestFiles::Read(Content() / "settings/gameSetting.txt"));
    EXPECT_EQ(marlin::testing::TestFiles::Read(Platform(out) / "Resources/deploy.json"), marlin::testing::TestFiles::Read(Content() / "settings/deploy.json"));
    for (const char* script : {"Main.lua", "Logic/Game.lua", "Logic/SocketManager.lua", "Logic/LoginPanel.lua"})
        EXPECT_EQ(marlin::testing::TestFiles::Read(out / "ManagedResources/~Lua" / script), marlin::testing::TestFiles::Read(Content() / "scripts" / script)) << script;
    const auto scripts = ReadEntries(Platform(out) / "lua/scripts.bundle");
    ASSERT_EQ(scripts.size(), 1u);  // loose mode: only the list
    EXPECT_EQ(scripts.at("InitLuas.txt"), marlin::testing::TestFiles::Read(Content() / "scripts/InitLuas.txt"));
    EXPECT_EQ(report.settingsFiles, 4u);  // with the channel file and the version record
    EXPECT_EQ(report.looseScripts, 4u);
}

// Two folders show that the bytes do not depend on where the package is written, and the third
// publish shows that existing output does not change them.
TEST_F(SamplePublish, RepublishingUnchangedContentGivesIdenticalBytes) {
    const PublishReport first = PublishTo(root_ / "one");
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(PublishTo(root_ / "two").ok);
    ASSERT_TRUE(PublishTo(root_ / "one").ok);  // over its own earlier output
    for (const auto& bundle : first.bundles) {
        EXPECT_EQ(marlin::testing::TestFiles::Read(Platform(root_ / "one") / bundle.fileName), marlin::testing::TestFiles::Read(Platform(root_ / "two") / bundle.fileName)) << bundle.fileName;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "one")) {
        // The whole path is searched, so a leftover is found in a folder name as well as in a file
        // name.
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(SamplePublish, TheClientReadsThePublishedPackage) {
    const fs::path out = root_ / "package";
    ASSERT_TRUE(PublishTo(out).ok);
    // Must be set before the table is read. The test puts nothing into the data folder, so the
    // table has to come from the published package.
    ResMgr::ResConfig::PersistentDataPath = (root_ / "data").string() + "/";
    ResMgr::ResConfig::StreamPath = Platform(out).string() + "/";
    auto table = ResMgr::ResLoader::ReadResourcePathConfig();
    EXPECT_EQ(table->GetABName("UI-DefaultGray"), "ui/common.bundle");

    // The prefix's CRC is the one the engine checks when asked to.
    const std::string bytes = marlin::testing::TestFiles::Read(Platform(out) / "ui/common.bundle");
    // The CRC is taken from bytes 16 to 19 of the prefix, and 128 is the offset at which the
    // archive begins.
    auto bundle = engine::AssetBundle::LoadFromFile((Platform(out) / "ui/common.bundle").string(),
                                                    static_cast<uint32_t>(LE(bytes, 16, 4)), 128);
    ASSERT_TRUE(bundle);
    auto prefab = bundle->LoadAsset<engine::Prefab>("UI-DefaultGray");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->root().children.size(), 2u);
    auto strings = bundle->LoadAsset<engine::TextAsset>("CommonStrings");
    ASSERT_TRUE(strings);
    bundle->Unload(true);
}

}  // namespace
