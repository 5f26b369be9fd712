#pragma once
// The audio mixer asset: a tree of named groups with volumes, read from a JSON document
// (a ".mixer" bundle entry):
//   { "groups": [ { "name": "Master", "volume": 1,
//                   "children": [ { "name": "Music", "volume": 0.8 }, { "name": "Effects" } ] } ] }
// "volume" is optional (1) and clamped to 0..1; names are non-empty and hold no "/".
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"

namespace engine {

class AudioMixer : public Object {
  public:
    // Parses the document; null and a message in *error (when given) when it is not JSON of
    // the shape above.
    static std::shared_ptr<AudioMixer> Parse(std::string name, const std::string& text, std::string* error);

    explicit AudioMixer(std::string name);

    // The groups whose path is `subPath` or ends with "/" + `subPath` ("Music" finds
    // "Master/Music"), depth first in document order; every group for an empty path.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    // Every group, depth first in document order.
    std::vector<std::shared_ptr<AudioMixerGroup>> AllGroups() const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    const char* TypeName() const override { return "AudioMixer"; }

    static void Describe(auto& d) {
        d.Class("engine.AudioMixer", "The audio mixer asset: a tree of named groups with volumes", BaseClass<Object>);
        d.Method("FindMatchingGroups", "the groups whose path contains a sub-path",
                 [](const AudioMixer& m, const std::string& subPath) { return m.FindMatchingGroups(subPath); });
    }

  private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;  // the top groups
};

}  // namespace engine
