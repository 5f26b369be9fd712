#pragma once
// A growable set of engine audio sources for scene sounds, each on its own child object
// ("0", "1", ...): a sound goes to the first source that is free, and a new source is made
// when all are busy. Clips are engine clips; nothing here loads or unloads assets.
// Main thread only.

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector3.h"

namespace GameLogic {

class AudioPlayHelper : public engine::Behaviour {
  public:
    void GenAudioSources(int count);
    // A new source on a new child at local position zero, not looping, not playing on start.
    std::shared_ptr<engine::AudioSource> CreateAudioSource();
    // The first source without a clip or not playing; a new one when all are busy.
    std::shared_ptr<engine::AudioSource> GetAvaliableAudioSource();
    // Plays `clip` at `volume` on a free source; a null clip does nothing.
    void PlayAudio(std::shared_ptr<engine::AudioClip> clip, float volume);
    // The same, from the world position `offset`.
    void PlayAudio(std::shared_ptr<engine::AudioClip> clip, float volume, engine::Vector3 offset);
    // Stops every source playing `clip` and clears its clip.
    void UnloadSound(const std::shared_ptr<engine::AudioClip>& clip);
    // Stops every source and clears its clip.
    void Reset();

    std::vector<std::shared_ptr<engine::AudioSource>> sourceList;

    const char* TypeName() const override { return "AudioPlayHelper"; }

    static void Describe(auto& d) {
        using H = AudioPlayHelper;
        using Clip = std::shared_ptr<engine::AudioClip>;
        d.Class("GameLogic.AudioPlayHelper", "A growable set of audio sources for scene sounds",
                engine::BaseClass<engine::Behaviour>);
        d.ReadOnly("sourceList", "the sources, each on its own child object", &H::sourceList);
        d.Method("GenAudioSources", "makes this many sources", &H::GenAudioSources);
        d.Method("CreateAudioSource", "a new source on a new child object", &H::CreateAudioSource);
        d.Method("GetAvaliableAudioSource", "the first free source, a new one when all are busy",
                 &H::GetAvaliableAudioSource);
        d.Method("PlayAudio", "plays a clip at a volume on a free source, optionally from a world position",
                 [](AudioPlayHelper& h, Clip clip, float volume) { h.PlayAudio(std::move(clip), volume); },
                 [](AudioPlayHelper& h, Clip clip, float volume, engine::Vector3 offset) {
                     h.PlayAudio(std::move(clip), volume, offset);
                 });
        d.Method("UnloadSound", "stops every source playing the clip and clears its clip",
                 [](AudioPlayHelper& h, Clip clip) { h.UnloadSound(clip); });
        d.Method("Reset", "stops every source and clears its clip", &H::Reset);
    }

  private:
    std::shared_ptr<engine::AudioSource> StartOnFreeSource(std::shared_ptr<engine::AudioClip> clip,
                                                           float volume, const engine::Vector3* offset);
};

}  // namespace GameLogic
