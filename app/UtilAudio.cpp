/*
 * Defines the mixer-routing seam and its forwarding call, which drops a null source so that the
 * router is handed real ones.
 */
#include "app/Util.h"

namespace GameLogic {

GameCore::Seam<void(const std::string& resName, const std::shared_ptr<engine::AudioSource>& audioSource)>
    Util::audioMixerRouter{"Util.audioMixerRouter"};

void Util::SetAudioMixer(const std::string& resName,
                         const std::shared_ptr<engine::AudioSource>& audioSource) {
    if (audioSource) audioMixerRouter(resName, audioSource);
}

}  // namespace GameLogic
