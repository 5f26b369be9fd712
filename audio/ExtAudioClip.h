#pragma once
// A pooled handle on one loaded clip: it stands for the one load reference taken for the
// clip's asset and knows how to give it back (UnLoad, the sound manager's pool calls it when
// the handle returns). Main thread only.

#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/DescribeTags.h"

namespace GameLogic {

class ExtAudioClip {
  public:
    // Points the handle at a clip (null allowed).
    void Init(std::shared_ptr<engine::AudioClip> clip) { audioClip = std::move(clip); }
    // Gives back the load reference: UnLoadAsset with the clip's name; nothing without a clip.
    void UnLoad();
    // The clip's name, "" without a clip.
    std::string name() const { return audioClip ? audioClip->name() : std::string(); }

    std::shared_ptr<engine::AudioClip> audioClip;

    static void Describe(auto& d) {
        using C = ExtAudioClip;
        d.Class("GameLogic.ExtAudioClip", "A pooled handle on one loaded clip that gives its load reference back");
        d.Factory("a handle on no clip", [] { return std::make_shared<ExtAudioClip>(); });
        d.Field("audioClip", "the engine clip it stands for (may be nil)", &C::audioClip);
        d.ReadOnly("name", "the clip's name, \"\" without a clip", &C::name);
        d.Method("Init", "points the handle at a clip (nil allowed)",
                 [](ExtAudioClip& c, std::shared_ptr<engine::AudioClip> clip) { c.Init(std::move(clip)); });
        d.Method("UnLoad", "gives back the clip's load reference", &C::UnLoad);
    }
};

}  // namespace GameLogic
