/*
 * Parses small JSON documents into AudioMixer trees and checks which groups a path finds, how
 * volumes multiply down the tree, and that malformed documents are turned down with a prefixed
 * error. The lookup and volume tests share one document, but each parses its own mixer from it, so
 * a volume changed in one cannot reach the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

using engine::AudioMixer;

constexpr const char* kMixer = R"({ "groups": [ { "name": "Master", "volume": 0.5, "children": [
    { "name": "Music", "volume": 0.8 }, { "name": "Effects", "children": [ { "name": "UI" } ] } ] },
  { "name": "Voice" } ] })";

// Keeps the order of the search result, so the comparisons also pin parents before their children
// and siblings in document order.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<engine::AudioMixerGroup>>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g->path());
    return out;
}

TEST(AudioMixerTest, GroupsAreFoundByTheirPathOrItsTail) {
    std::string error;
    auto mixer = AudioMixer::Parse("GameAudioMixer", kMixer, &error);
    ASSERT_TRUE(mixer) << error;
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Music", {"Master/Music"}},
        {"Master/Music", {"Master/Music"}},
        {"UI", {"Master/Effects/UI"}},
        {"Effects/UI", {"Master/Effects/UI"}},
        {"usic", {}},
        {"Master", {"Master"}},
        {"", {"Master", "Master/Music", "Master/Effects", "Master/Effects/UI", "Voice"}},
        {"Nothing", {}},
    };
    // A tail matches only from a slash on: "usic" finds nothing although "Master/Music" ends with
    // it.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(Paths(mixer->FindMatchingGroups(path)), expected) << path;
}

TEST(AudioMixerTest, AGroupIsScaledByTheGroupsAboveIt) {
    auto mixer = AudioMixer::Parse("m", kMixer, nullptr);
    ASSERT_TRUE(mixer);
    auto music = mixer->FindMatchingGroups("Music").at(0);
    auto ui = mixer->FindMatchingGroups("UI").at(0);
    // Master's 0.5 times Music's 0.8. Effects and UI give no volume and count as 1, so UI is left
    // with Master's 0.5.
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.4f);
    EXPECT_FLOAT_EQ(ui->effectiveVolume(), 0.5f);
    mixer->FindMatchingGroups("Master").at(0)->set_volume(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.8f);
    EXPECT_EQ(music->audioMixer(), mixer);
}

TEST(AudioMixerTest, DocumentsOfTheWrongShapeAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "{"},
        {"no groups", "{}"},
        {"groups not a list", R"({"groups": 3})"},
        {"nameless", R"({"groups": [ {"volume": 1} ]})"},
        {"slash in name", R"({"groups": [ {"name": "a/b"} ]})"},
        {"volume text", R"({"groups": [ {"name": "a", "volume": "loud"} ]})"},
        {"children not a list", R"({"groups": [ {"name": "a", "children": {}} ]})"},
    };
    for (const auto& [what, text] : cases) {
        std::string error;
        EXPECT_FALSE(AudioMixer::Parse("Bad", text, &error)) << what;
        EXPECT_TRUE(error.starts_with("cannot read audio mixer Bad: ")) << what << ": " << error;
    }
}

}  // namespace
