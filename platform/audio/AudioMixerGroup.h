#pragma once
// One named group of an audio mixer: sources routed to it are scaled by its volume and by the
// volumes of the groups above it. Groups belong to their mixer asset; a source keeps a group
// alive, not the other way round. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetReference.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
  public:
    AudioMixerGroup(std::string name, float volume);

    // The group's own gain, 0..1 (set clamps).
    float volume() const { return volume_; }
    void set_volume(float volume);
    // Its gain times every enclosing group's.
    float effectiveVolume() const;
    // Names from the top group down, joined by "/" ("Master/Music").
    std::string path() const;
    AudioMixerGroup* parent() const { return parent_; }
    const std::vector<std::shared_ptr<AudioMixerGroup>>& children() const { return children_; }
    // The mixer holding the group (null once the mixer is gone).
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    const char* TypeName() const override { return "AudioMixerGroup"; }

    static void Describe(auto& d) {
        d.Class("engine.AudioMixerGroup", "A named group of an audio mixer scaling the sources routed to it", BaseClass<Object>);
        d.Property("volume", "the group's own gain, 0..1", &AudioMixerGroup::volume, &AudioMixerGroup::set_volume);
        d.ReadOnly("path", "names from the top group down, joined by \"/\"", &AudioMixerGroup::path);
        d.ReadOnly("audioMixer", "the mixer holding the group (nil once it is gone)", &AudioMixerGroup::audioMixer);
    }

  private:
    friend class AudioMixer;
    float volume_;
    AudioMixerGroup* parent_ = nullptr;  // owned by the mixer with this group
    std::vector<std::shared_ptr<AudioMixerGroup>> children_;
    std::weak_ptr<AudioMixer> mixer_;
};

// A source's output group crosses as the group itself (Instantiate copies the routing).
template <>
struct ContentValue<std::shared_ptr<AudioMixerGroup>> : AssetReference<AudioMixerGroup> {};

}  // namespace engine
