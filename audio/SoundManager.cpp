/*
 * Runs background music and sound effects from assets loaded by name. A request starts an
 * asynchronous load, whose callback parks a track in nextBGM or starts an effect on the player
 * chosen by GetAudioSoure. MusicStep, run each frame, fades the music and swaps in nextBGM once
 * the old track is silent. A load reference travels inside a pooled ExtAudioClip handle, and
 * returning that handle unloads the asset, so a path that makes no handle has to unload by name.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "app/BaseLogger.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "resources/ResourcesManager.h"

namespace GameLogic {

namespace {

float Clamp01(float v) {
    // Comparisons with NaN are false, so std::clamp would pass it through; it becomes 0 instead.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// A fade step that lands within float rounding of silence is silence, so fifty steps of 0.02
// take full volume to exactly 0.
float Lowered(float volume) {
    const float next = volume - SoundManager::STEP;
    return next < 1e-4f ? 0.0f : next;
}

// The same towards a target volume from below.
float Raised(float volume, float target) {
    // The step is cut to the distance left, so it can't overshoot: from 0.99 towards 1 it adds
    // 0.01, not 0.02.
    const float next = volume + std::min(SoundManager::STEP, target - volume);
    return target - next < 1e-4f ? target : next;
}

// Hands a load reference back when the manager that asked for it is gone.
void GiveBack(const std::string& name) {
    ResourcesManager::Instance()->UnLoadAsset(name);
}

}  // namespace

SoundManager::SoundManager()
    : audioClipPool({}, [](const std::shared_ptr<ExtAudioClip>& c) { c->UnLoad(); }) {}

void SoundManager::Awake() {
    Init();
    auto* object = gameObject();
    object->AddComponent<engine::AudioListener>();
    for (int32_t i = 0; i < aduioCount; ++i) audioSources.push_back(object->AddComponent<ExtAudioSource>());
    audioSource = object->AddComponent<ExtAudioSource>();
    // Music starts silent, so the first track needs no fade-out: MusicStep starts it at once and
    // then raises the volume.
    audioSource->set_volume(0.0f);
    audioSource->set_loop(true);
    nextBGM = nullptr;
}

void SoundManager::Init() {
    // With nothing stored the default 1 turns both switches on; a stored value other than 1 reads
    // as off.
    isPlayMusic = engine::PlayerPrefs::GetInt(IsPlayMusicKey, 1) == 1;
    isPlayAudio = engine::PlayerPrefs::GetInt(IsPlayAudioKey, 1) == 1;
    // Players expect the volumes they chose to come back with the switches.
    musicVolume = Clamp01(engine::PlayerPrefs::GetFloat(MusicVolumeKey, 1.0f));
    aduioVolume = Clamp01(engine::PlayerPrefs::GetFloat(AudioVolumeKey, 1.0f));
}

void SoundManager::set_MusicVolume(float volume) {
    musicVolume = Clamp01(volume);
    engine::PlayerPrefs::SetFloat(MusicVolumeKey, musicVolume);
}

void SoundManager::set_AduioVolume(float volume) {
    aduioVolume = Clamp01(volume);
    engine::PlayerPrefs::SetFloat(AudioVolumeKey, aduioVolume);
}

void SoundManager::set_IsPlayMusic(bool on) {
    isPlayMusic = on;
    engine::PlayerPrefs::SetInt(IsPlayMusicKey, on ? 1 : 0);
}

void SoundManager::set_IsPlayAudio(bool on) {
    isPlayAudio = on;
    engine::PlayerPrefs::SetInt(IsPlayAudioKey, on ? 1 : 0);
    if (!on) StopAllAudio();
}

std::shared_ptr<ExtAudioClip> SoundManager::GetClip(std::shared_ptr<engine::AudioClip> audioClip) {
    auto handle = audioClipPool.Get();
    handle->Init(std::move(audioClip));
    return handle;
}

void SoundManager::ReleaseClip(const std::shared_ptr<ExtAudioClip>& clip) {
    if (clip) audioClipPool.Release(clip);
}

void SoundManager::PlayMusic(const std::string& name) {
    if (name.empty()) return;
    // This compares with the playing track alone; a second request for the pending one is caught
    // in OnMusicLoaded.
    if (audioSource && audioSource->clip && audioSource->clip->name() == name) return;
    try {
        // The load can finish after the manager is gone. The weak pointer doesn't prolong its
        // life, and IsAlive also rejects a manager that was destroyed but is still referenced.
        std::weak_ptr<SoundManager> self = std::static_pointer_cast<SoundManager>(shared_from_this());
        ResourcesManager::Instance()->LoadAssetAsync<engine::AudioClip>(
            name, [self](const std::string& loaded, std::shared_ptr<engine::AudioClip> clip) {
                auto manager = self.lock();
                if (engine::IsAlive(manager))
                    manager->OnMusicLoaded(loaded, std::move(clip));
                else if (clip)
                    GiveBack(loaded);
            });
    } catch (const std::exception& e) {
        GameCore::BaseLogger::LogError(engine::Value("PlayMusic error:" + std::string(e.what())));
    }
}

void SoundManager::OnMusicLoaded(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    // A track requested twice before it starts has been loaded twice: the handle in nextBGM keeps
    // one reference and the other is returned here.
    if (!clip || (nextBGM && nextBGM->audioClip == clip)) {
        ResourcesManager::Instance()->UnLoadAsset(name);
        return;
    }
    // A pending track replaced before it started goes back to the pool with its reference.
    ReleaseClip(nextBGM);
    nextBGM = GetClip(std::move(clip));
}

void SoundManager::PlayAudio(const std::string& name) {
    if (name.empty() || !isPlayAudio) return;
    std::weak_ptr<SoundManager> self = std::static_pointer_cast<SoundManager>(shared_from_this());
    ResourcesManager::Instance()->LoadAssetAsync<engine::AudioClip>(
        name, [self](const std::string& loaded, std::shared_ptr<engine::AudioClip> clip) {
            auto manager = self.lock();
            if (engine::IsAlive(manager))
                manager->OnEffectLoaded(loaded, std::move(clip));
            else if (clip)
                GiveBack(loaded);
        });
}

void SoundManager::OnEffectLoaded(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) {
        ResourcesManager::Instance()->UnLoadAsset(name);
        return;
    }
    auto player = GetAudioSoure();
    if (!player) {
        // No handle exists yet, so the reference goes back by name.
        GiveBack(name);
        return;
    }
    // When no player is idle, GetAudioSoure returns player 0 in mid-sound, and the new effect cuts
    // it off.
    if (player->isPlaying()) player->Stop();
    player->set_volume(aduioVolume);
    player->PlayOneShot(GetClip(std::move(clip)));
}

std::shared_ptr<ExtAudioSource> SoundManager::GetAudioSoure() {
    if (audioSources.empty()) return nullptr;
    // The list size means that no idle player was found. With players 1 and 3 of five idle, the
    // loop runs on and ends at 3; with none idle it stays 5 and becomes 0.
    size_t chosen = audioSources.size();
    for (size_t i = 0; i < audioSources.size(); ++i)
        if (audioSources[i] && !audioSources[i]->isPlaying()) chosen = i;
    if (chosen == audioSources.size()) chosen = 0;
    auto player = audioSources[chosen];
    if (!player) return nullptr;
    ReleaseClip(player->clip);
    player->clip = nullptr;
    return player;
}

void SoundManager::StopAllAudio() {
    for (const auto& player : audioSources) {
        if (!player) continue;
        player->Stop();
        ReleaseClip(player->clip);
        // Cleared so that the next GetAudioSoure can't release the same handle again.
        player->clip = nullptr;
    }
}

void SoundManager::Update() {
    MusicStep();
}

// Moves the music on by at most one step per call. From volume 1 to a new track at 1 takes fifty
// frames down, one for the swap at 0 and fifty up. The pending track has to be tested first:
// otherwise the fade-in branch would raise the old track again after each lowering and the swap
// would not come.
void SoundManager::MusicStep() {
    if (!audioSource) return;
    auto& music = *audioSource;
    const float volume = music.volume();
    // While music is off, a loaded track stays in nextBGM until the switch is turned on.
    if (nextBGM && isPlayMusic) {
        if (music.clip && volume > 0) {
            music.set_volume(Lowered(volume));  // fading the old track out
            return;
        }
        // Play overwrites the remembered handle, so the old one must be released before it.
        if (music.clip) ReleaseClip(music.clip);
        music.Play(nextBGM);
        nextBGM = nullptr;
    } else if (music.clip && volume < musicVolume && isPlayMusic) {
        // Needed after the switch-off below stopped the source: the clip was kept, so turning
        // music on plays the same track again.
        if (!music.isPlaying()) music.Play();
        music.set_volume(Raised(volume, musicVolume));  // fading in
    } else if (music.clip && volume > musicVolume && isPlayMusic) {
        // A lowered music volume is reached the same way, a step per frame.
        const float next = volume - std::min(STEP, volume - musicVolume);
        // From 0.5 to a target of 0.45 the volume goes 0.48, 0.46, 0.45; the last step is
        // shortened to fit.
        music.set_volume(next - musicVolume < 1e-4f ? musicVolume : next);
    } else if (!isPlayMusic && volume > 0) {
        music.set_volume(Lowered(volume));
        if (music.volume() <= 0) music.Stop();
    }
}

}  // namespace GameLogic
