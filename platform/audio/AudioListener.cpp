/*
 * Forwards volume and pause to AudioSystem, which holds one value for all listeners, and enrols
 * the component there while it is enabled. The destructor removes it again, so RemoveListener must
 * accept a listener that is already gone.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

AudioListener::~AudioListener() {
    AudioSystem::RemoveListener(this);
}

float AudioListener::volume() {
    return AudioSystem::listenerVolume();
}
void AudioListener::set_volume(float volume) {
    AudioSystem::set_listenerVolume(volume);
}
bool AudioListener::pause() {
    return AudioSystem::listenerPaused();
}
void AudioListener::set_pause(bool paused) {
    AudioSystem::set_listenerPaused(paused);
}

void AudioListener::OnEnable() {
    AudioSystem::AddListener(this);
}
void AudioListener::OnDisable() {
    AudioSystem::RemoveListener(this);
}

}  // namespace engine
