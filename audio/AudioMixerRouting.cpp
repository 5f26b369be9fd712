#include "audio/AudioMixerRouting.h"

#include "platform/audio/AudioMixer.h"
#include "resources/ResourcesManager.h"

namespace GameLogic {

void AudioMixerRouting::SetAudioMixer(const std::string& resName,
                                      const std::shared_ptr<engine::AudioSource>& audioSource) {
    if (!audioSource) return;
    auto* resources = ResourcesManager::Instance();
    auto asset = resources->LoadAsset(MIXER_ASSET);
    if (!asset) return;
    if (auto mixer = std::dynamic_pointer_cast<engine::AudioMixer>(asset)) {
        auto groups = mixer->FindMatchingGroups(resName);
        // The source holds its group (and the group its mixer) for as long as it needs them.
        if (!groups.empty()) audioSource->outputAudioMixerGroup = groups.front();
    }
    // Every load is balanced by one release: repeated routing must not pile up references.
    resources->UnLoadAsset(MIXER_ASSET);
}

}  // namespace GameLogic
