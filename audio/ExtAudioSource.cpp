/*
 * Passes playback calls to an engine source that Awake adds, and does nothing or returns a neutral
 * value while that source is missing. The overloads taking a handle store it before checking the
 * source, so the handle can be given back even if nothing played.
 */
#include "audio/ExtAudioSource.h"

#include "platform/engine/GameObject.h"

namespace GameLogic {

void ExtAudioSource::Awake() {
    if (!audioSource && gameObject()) {
        audioSource = gameObject()->AddComponent<engine::AudioSource>();
        if (audioSource) audioSource->playOnAwake = false;
    }
}

void ExtAudioSource::Play() {
    if (audioSource) audioSource->Play();
}

void ExtAudioSource::Play(std::shared_ptr<ExtAudioClip> handle) {
    // The previous handle is overwritten, not released; SoundManager releases it before it plays a
    // new one here.
    clip = std::move(handle);
    if (!audioSource) return;
    audioSource->set_clip(clip ? clip->audioClip : nullptr);
    audioSource->Play();
}

void ExtAudioSource::PlayOneShot(std::shared_ptr<ExtAudioClip> handle) {
    clip = std::move(handle);
    if (!audioSource) return;
    audioSource->set_clip(clip ? clip->audioClip : nullptr);
    // Skips a null handle as well as a handle without a clip.
    if (audioSource->clip()) audioSource->PlayOneShot(audioSource->clip());
}

void ExtAudioSource::Stop() {
    if (audioSource) audioSource->Stop();
}

bool ExtAudioSource::isPlaying() const {
    return audioSource && audioSource->isPlaying();
}
float ExtAudioSource::volume() const {
    return audioSource ? audioSource->volume() : 0.0f;
}
void ExtAudioSource::set_volume(float volume) {
    if (audioSource) audioSource->set_volume(volume);
}
bool ExtAudioSource::loop() const {
    return audioSource && audioSource->loop;
}
void ExtAudioSource::set_loop(bool loop) {
    if (audioSource) audioSource->loop = loop;
}

}  // namespace GameLogic
