/*
 * Tracks what a source plays as voices: one optional main voice for the clip and a list of
 * one-shots, each with its own position. Play and PlayOneShot refuse a disabled source, then add a
 * voice and make sure that AudioSystem knows the source. Disabling or destroying it drops all
 * voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Debug.h"

namespace engine {

AudioSource::~AudioSource() {
    if (registered_) AudioSystem::Unregister(this);
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    if (clip != clip_) {
        main_.reset();
        paused_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::set_spatialBlend(float blend) {
    if (!std::isnan(blend)) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

bool AudioSource::isPlaying() const {
    return (main_ && !paused_) || !oneShots_.empty();
}

float AudioSource::time() const {
    if (!main_ || !main_->clip) return 0.0f;
    return static_cast<float>(main_->position / main_->clip->frequency());
}

void AudioSource::set_time(float seconds) {
    if (!clip_ || std::isnan(seconds)) return;
    // Negative times become 0 before the conversion; 0.5 seconds at 44100 Hz gives frame 22050.
    set_timeSamples(static_cast<int64_t>(std::max(0.0f, seconds) * static_cast<float>(clip_->frequency())));
}

int64_t AudioSource::timeSamples() const {
    return main_ ? static_cast<int64_t>(main_->position) : 0;
}

void AudioSource::set_timeSamples(int64_t frames) {
    if (!clip_) return;
    if (!main_) {
        main_ = Voice{clip_};
        paused_ = true;  // seeking a stopped source keeps it silent until Play
    }
    // The last valid frame is samples - 1. The inner max keeps the upper bound at 0 for an empty
    // clip, since clamp needs its bounds in order.
    main_->position =
        static_cast<double>(std::clamp<int64_t>(frames, 0, std::max<int64_t>(clip_->samples() - 1, 0)));
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string(what) + ": can not play a disabled audio source (" + objectName() + ")");
    return false;
}

void AudioSource::Engage() {
    if (!registered_) AudioSystem::Register(this);
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("AudioSource.Play")) return;
    // Only a paused voice of the current clip resumes, which includes one made by seeking while
    // stopped. Play on a source that is already playing starts over.
    const bool resume = main_ && paused_ && main_->clip == clip_;
    if (!resume) main_ = Voice{clip_};
    paused_ = false;
    Engage();
}

void AudioSource::Stop() {
    main_.reset();
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // One-shots are not affected, so isPlaying can stay true after a pause.
    if (main_) paused_ = true;
}

void AudioSource::UnPause() {
    if (main_) paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource.PlayOneShot was called with a null audio clip (" + objectName() + ")");
        return;
    }
    if (!CanPlay("AudioSource.PlayOneShot")) return;
    Voice voice{std::move(clip)};
    // There is no upper limit, so a scale above 1 makes a one-shot louder.
    voice.scale = std::isnan(volumeScale) ? 1.0f : std::max(0.0f, volumeScale);
    oneShots_.push_back(std::move(voice));
    Engage();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (registered_) AudioSystem::Unregister(this);
}

}  // namespace engine
