/*
 * Tests the table that maps resource names to paths and bundles, and bundles to their
 * dependencies. Most tests start from SampleTable, whose stored lists are turned into lookup maps
 * by OnAfterDeserialize, and then query it, write it as JSON or change its lists. Corrupt input
 * goes through FromJson, which has to return null and give a reason. Some checks compare
 * addresses, because unknown bundles share one empty array.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "resources/ResConfig.h"
#include "resources/ResourcePathConfig.h"

namespace {

using ResMgr::AssetBundleInfo;
using ResMgr::ResourcePathConfig;
using ResMgr::ResPathInfo;

// The two numbers of a ResPathInfo are positions in the path list and the bundle name list.
// GameRules has 1 and 1, which gives config/text and config/game.
ResourcePathConfig SampleTable() {
    ResourcePathConfig table;
    table.Init({"ui", "config/text"}, {"UI/Common", "config/game"},
               {{"UI-DefaultGray", ResPathInfo("UI-DefaultGray", ".prefab", 0, 0)},
                {"GameRules", ResPathInfo("GameRules", ".txt", 1, 1)}},
               {{"ui/common.bundle", AssetBundleInfo("ui/common.bundle", {"config/game.bundle"})},
                {"config/game.bundle", AssetBundleInfo("config/game.bundle", {})}});
    // Builds the lookup maps from the lists, so it has to follow Init, and to run again after any
    // change to the lists.
    table.OnAfterDeserialize();
    return table;
}

TEST(ResourcePathConfigTest, LookupsJoinStoredPartsExactly) {
    const ResourcePathConfig table = SampleTable();
    // No case change: the bundle manager lower-cases later.
    EXPECT_EQ(table.GetABName("UI-DefaultGray"), "UI/Common" + ResMgr::ResConfig::ABExtName);
    EXPECT_EQ(table.GetABName("GameRules"), "config/game.bundle");
    // The path is the folder, a slash, the name and the stored extension, which already contains
    // its dot.
    EXPECT_EQ(table.GetPath("UI-DefaultGray"), "ui/UI-DefaultGray.prefab");
    EXPECT_EQ(table.GetPath("GameRules"), "config/text/GameRules.txt");
    EXPECT_EQ(table.GetABName("Missing"), "");
    EXPECT_EQ(table.GetPath("Missing"), "");
    // Resource names are matched exactly, so another case is another name.
    EXPECT_EQ(table.GetABName("ui-defaultgray"), "");
    EXPECT_EQ(table.GetAllDependencies("ui/common.bundle"), std::vector<std::string>{"config/game.bundle"});
}

TEST(ResourcePathConfigTest, UnknownBundleGetsTheOneSharedEmptyArray) {
    const ResourcePathConfig table = SampleTable();
    const auto& first = table.GetAllDependencies("nope.bundle");
    const auto& second = table.GetAllDependencies("UI/COMMON.bundle");  // lookup is case-sensitive
    EXPECT_TRUE(first.empty());
    // Callers get a reference, so the same address both times means that no temporary is made for
    // an unknown name.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&first, &ResourcePathConfig::EmptyStrArray);
    // A bundle whose entry has no dependencies keeps its own (empty) list.
    EXPECT_TRUE(table.GetAllDependencies("config/game.bundle").empty());
}

TEST(ResourcePathConfigTest, JsonRoundTripKeepsListsInStoredOrder) {
    const ResourcePathConfig table = SampleTable();
    const std::string json = table.ToJson();
    // These are the positions of the keys in the text; ascending positions mean that the lists
    // were written in this order.
    const auto order = {json.find("\"resPathList\""), json.find("\"resAbNameList\""),
                        json.find("\"resInfoList\""), json.find("\"assetBundleList\"")};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // The maps are derived from the lists and stay out of the file.
    EXPECT_EQ(json.find("resPathInfoMap"), std::string::npos);

    std::string error;
    auto read = ResourcePathConfig::FromJson(json, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->resPathList, table.resPathList);
    EXPECT_EQ(read->resAbNameList, table.resAbNameList);
    EXPECT_EQ(read->resInfoList, table.resInfoList);
    EXPECT_EQ(read->assetBundleList, table.assetBundleList);
    EXPECT_EQ(read->GetABName("GameRules"), "config/game.bundle");
    // Writing the table again gives the same bytes, so nothing is lost or reordered on the way.
    EXPECT_EQ(read->ToJson(), json);
}

TEST(ResourcePathConfigTest, RereadingBuildsFreshMaps) {
    ResourcePathConfig table = SampleTable();
    // Takes out GameRules and config/game.bundle, the last entries. If the maps were only added
    // to, both would still be found after the next call.
    table.resInfoList.pop_back();
    table.assetBundleList.pop_back();
    table.OnAfterDeserialize();
    EXPECT_EQ(table.GetABName("GameRules"), "");
    EXPECT_EQ(&table.GetAllDependencies("config/game.bundle"), &ResourcePathConfig::EmptyStrArray);
}

struct CorruptCase {
    std::string json;
    const char* what;
    // Only a part of the message has to match, so its wording can grow around it.
    const char* errorMentions;
};

// Each list has one entry, so 0 is the only valid index and 1 is already past the end.
constexpr const char* kValidLists = R"("resPathList":["ui"],"resAbNameList":["ui/common"])";

TEST(ResourcePathConfigTest, CorruptTablesAreRejectedWithAReason) {
    const std::string lists = kValidLists;
    // A valid entry, so a case that uses it fails for its own fault. Used twice, it makes the
    // duplicate.
    const std::string info = R"({"resName":"A","extension":".txt","resPathIndex":0,"resAbNameIndex":0})";
    const std::string bundles = R"("assetBundleList":[])";
    const std::vector<CorruptCase> cases = {
        {"{not json", "truncated text", "not valid JSON"},
        {"[]", "not an object", "not a JSON object"},
        {"{" + lists + "," + bundles + "}", "missing list", "resInfoList"},
        {"{" + lists + R"(,"resInfoList":[{"resName":"A","extension":".txt","resPathIndex":1,"resAbNameIndex":0}],)" +
             bundles + "}",
         "path index past the end", "resPathIndex = 1 is out of range"},
        {"{" + lists + R"(,"resInfoList":[{"resName":"A","extension":".txt","resPathIndex":0,"resAbNameIndex":-1}],)" +
             bundles + "}",
         "negative bundle index", "resAbNameIndex = -1"},
        {"{" + lists + R"(,"resInfoList":[{"resName":"A","extension":".txt","resPathIndex":"0","resAbNameIndex":0}],)" +
             bundles + "}",
         "index of the wrong type", "resPathIndex is not an integer"},
        {"{" + lists + ",\"resInfoList\":[" + info + "," + info + "]," + bundles + "}",
         "duplicate resource", "duplicate resName \"A\""},
        {"{" + lists + ",\"resInfoList\":[" + info +
             R"(],"assetBundleList":[{"assetBundleName":"a.bundle","dependences":[]},{"assetBundleName":"a.bundle","dependences":[]}]})",
         "duplicate bundle", "duplicate assetBundleName"},
        {"{" + lists + ",\"resInfoList\":[" + info +
             R"(],"assetBundleList":[{"assetBundleName":"a.bundle","dependences":["../../etc/passwd"]}]})",
         "dependency escaping the folders", "leaves the bundle folders"},
        {R"({"resPathList":["ui"],"resAbNameList":["/abs/ui"],"resInfoList":[],"assetBundleList":[]})",
         "absolute bundle name", "leaves the bundle folders"},
    };
    for (const CorruptCase& c : cases) {
        std::string error;
        // The failure has to show in both ways: a null result here and a reason in error below.
        EXPECT_EQ(ResourcePathConfig::FromJson(c.json, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ResourcePathConfigTest, SafeRelativeNames) {
    // Names are judged part by part between slashes. "a..b/c" passes because its dots are inside a
    // part, while "a//b" and "a/" have an empty part. Backslashes are refused too.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ui/common.bundle", true}, {"a", true},          {"", false},         {"/abs", false},
        {"a/../b", false},          {"..", false},        {"./a", false},      {"a//b", false},
        {"a/", false},              {"a\\..\\b", false},  {"a..b/c", true},    {"lzma/resconfigs.bundle", true},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(ResourcePathConfig::IsSafeRelativeName(name), safe) << name;
}

TEST(ResourcePathConfigTest, ConfigBundleNameIsLowerCasedWithExtension) {
    // The extension is defined in two places that have to agree, or names built from one would
    // miss files named with the other.
    EXPECT_EQ(ResMgr::ResConfig::ABExtName, GameLogic::AppConst::ExtName);
    EXPECT_EQ(ResourcePathConfig::ConfigBundleFileName(), "lzma/resconfigs" + ResMgr::ResConfig::ABExtName);
}

}  // namespace
