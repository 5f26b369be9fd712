#pragma once
// Routes an engine audio source to a group of the mixer asset "GameAudioMixer" (the content's
// mixer), by the group's path: what scripts reach as Util.SetAudioMixer, through the seam the
// composition root fills. Main thread only.

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"

namespace GameLogic {

class AudioMixerRouting {
  public:
    static constexpr const char* MIXER_ASSET = "GameAudioMixer";

    // Loads the mixer asset; when it is a mixer with a group matching `resName`, sets the
    // source's output group to the first match, else leaves the source as it was. The load's
    // reference is given back before returning. A null source does nothing.
    static void SetAudioMixer(const std::string& resName,
                              const std::shared_ptr<engine::AudioSource>& audioSource);
};

}  // namespace GameLogic
