#pragma once
// A pooled handle on one loaded clip: it stands for the one load reference taken for the
// clip's asset and knows how to give it back (UnLoad, the sound manager's pool calls it when
// the handle returns). Main thread only.

#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"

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
};

}  // namespace GameLogic
