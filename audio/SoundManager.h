#pragma once
// Background music and sound effects by asset name: a music player that cross-fades between
// tracks one volume step per frame, a small fixed set of effect players, on/off switches and
// volumes kept in the stored preferences, and clip handles from a pool that give each load
// reference back exactly once. A behaviour singleton on its own scene object, which survives
// scene loads. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/ObjectPool.h"
#include "audio/ExtAudioClip.h"
#include "audio/ExtAudioSource.h"
#include "platform/engine/DescribeTags.h"

namespace GameLogic {

class SoundManager : public GameCore::BehaviourSingleton<SoundManager> {
  public:
    // Volume change of the music per frame while fading.
    static constexpr float STEP = 0.02f;
    static constexpr const char* IsPlayMusicKey = "IsPlayMusicKey";
    static constexpr const char* IsPlayAudioKey = "IsPlayAudioKey";
    static constexpr const char* MusicVolumeKey = "MusicVolumeKey";
    static constexpr const char* AudioVolumeKey = "AudioVolumeKey";

    SoundManager();

    // Requests background music by asset name; the track already playing is kept, a new one
    // is loaded and cross-faded in by the per-frame step. An empty name does nothing.
    void PlayMusic(const std::string& name);
    // Plays one effect by asset name on an effect player (nothing while effects are off).
    void PlayAudio(const std::string& name);
    // Stops every effect player and gives back its clip handle; the music is not touched.
    void StopAllAudio();

    float MusicVolume() const { return musicVolume; }
    // Clamped to 0..1 and stored under "MusicVolumeKey"; the music follows by the step.
    void set_MusicVolume(float volume);
    float AduioVolume() const { return aduioVolume; }
    // Clamped to 0..1 and stored under "AudioVolumeKey"; applies to effects started afterwards.
    void set_AduioVolume(float volume);
    bool IsPlayMusic() const { return isPlayMusic; }
    // Stored under "IsPlayMusicKey" (1 or 0); the music fades out or in by the step.
    void set_IsPlayMusic(bool on);
    bool IsPlayAudio() const { return isPlayAudio; }
    // Stored under "IsPlayAudioKey" (1 or 0); switching off stops every effect at once.
    void set_IsPlayAudio(bool on);

    // A handle from the pool pointed at `audioClip`; the caller gives it back with ReleaseClip.
    std::shared_ptr<ExtAudioClip> GetClip(std::shared_ptr<engine::AudioClip> audioClip);
    // Returns a handle to the pool, which gives its load reference back; null is ignored.
    void ReleaseClip(const std::shared_ptr<ExtAudioClip>& clip);
    // The effect player for the next effect: the last idle one, else player 0; its previous
    // handle is given back and its clip cleared.
    std::shared_ptr<ExtAudioSource> GetAudioSoure();
    // Restores the switches and the volumes from the stored preferences.
    void Init();
    // The per-frame music step (Update runs it): the fades and the switch to a pending track.
    void MusicStep();

    GameCore::ObjectPool<ExtAudioClip> audioClipPool;
    int32_t aduioCount = 5;
    float musicVolume = 1.0f;
    float aduioVolume = 1.0f;
    bool isPlayMusic = true;
    bool isPlayAudio = true;
    std::shared_ptr<ExtAudioSource> audioSource;                // the music player
    std::vector<std::shared_ptr<ExtAudioSource>> audioSources;  // the effect players
    std::shared_ptr<ExtAudioClip> nextBGM;                      // the track waiting to start

    const char* TypeName() const override { return "SoundManager"; }

    static void Describe(auto& d) {
        using M = SoundManager;
        d.Class("GameLogic.SoundManager", "Background music and sound effects by asset name, with stored switches and volumes",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the manager, created on first use", [] { return SoundManager::Instance(); });
        d.Method("PlayMusic", "requests background music by asset name (cross-faded in)", &M::PlayMusic);
        d.Method("PlayAudio", "plays one effect by asset name", &M::PlayAudio);
        d.Method("StopAllAudio", "stops every effect player", &M::StopAllAudio);
        d.Method("GetClip", "a pooled handle on a clip; give it back with ReleaseClip",
                 [](SoundManager& m, std::shared_ptr<engine::AudioClip> clip) { return m.GetClip(std::move(clip)); });
        d.Method("ReleaseClip", "returns a handle to the pool, which gives its load reference back",
                 [](SoundManager& m, std::shared_ptr<ExtAudioClip> clip) { m.ReleaseClip(clip); });
        d.Method("GetAudioSoure", "the effect player for the next effect", &M::GetAudioSoure);
        d.Method("Init", "restores the switches from the stored preferences", &M::Init);
        d.Property("MusicVolume", "target music volume, clamped to 0..1 and stored", &M::MusicVolume, &M::set_MusicVolume);
        d.Property("AduioVolume", "effect volume, clamped to 0..1 and stored", &M::AduioVolume, &M::set_AduioVolume);
        d.Property("IsPlayMusic", "music on (stored); the music fades out or in", &M::IsPlayMusic, &M::set_IsPlayMusic);
        d.Property("IsPlayAudio", "effects on (stored); off stops every effect", &M::IsPlayAudio, &M::set_IsPlayAudio);
        d.ReadOnly("audioSource", "the music player", &M::audioSource);
        d.ReadOnly("audioSources", "the effect players", &M::audioSources);
        d.ReadOnly("nextBGM", "the track waiting to start, or nil", &M::nextBGM);
        d.ReadOnly("aduioCount", "number of effect players", &M::aduioCount);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void OnMusicLoaded(const std::string& name, std::shared_ptr<engine::AudioClip> clip);
    void OnEffectLoaded(const std::string& name, std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace GameLogic
