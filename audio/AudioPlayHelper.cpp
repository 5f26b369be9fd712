/*
 * Plays scene sounds by giving each clip to a free source and adding a source when none is free.
 * Both PlayAudio overloads go through StartOnFreeSource, which asks GetAvaliableAudioSource, which
 * falls back on CreateAudioSource. sourceList is the shared state: these methods append to it but
 * remove nothing, so a source is reused after its sound ends.
 */
#include "audio/AudioPlayHelper.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace GameLogic {

void AudioPlayHelper::GenAudioSources(int count) {
    for (int i = 0; i < count; ++i) CreateAudioSource();
}

std::shared_ptr<engine::AudioSource> AudioPlayHelper::CreateAudioSource() {
    if (!gameObject()) return nullptr;
    // The name is the list size before the push: with two sources present the new child is "2".
    auto child = engine::GameObject::Create(std::to_string(sourceList.size()));
    child->transform()->SetParent(transform(), false);
    child->transform()->set_localPosition(engine::Vector3::zero());
    auto source = child->AddComponent<engine::AudioSource>();
    if (!source) return nullptr;
    source->loop = false;
    source->playOnAwake = false;
    sourceList.push_back(source);
    return source;
}

std::shared_ptr<engine::AudioSource> AudioPlayHelper::GetAvaliableAudioSource() {
    // A destroyed source is passed over but keeps its slot, so the numbering of new children still
    // counts it.
    for (const auto& source : sourceList)
        if (engine::IsAlive(source) && (!source->clip() || !source->isPlaying())) return source;
    return CreateAudioSource();
}

std::shared_ptr<engine::AudioSource> AudioPlayHelper::StartOnFreeSource(
    std::shared_ptr<engine::AudioClip> clip, float volume, const engine::Vector3* offset) {
    if (!clip) return nullptr;
    auto source = GetAvaliableAudioSource();
    if (!source) return nullptr;
    if (offset) source->transform()->set_position(*offset);
    source->set_volume(volume);
    source->set_clip(std::move(clip));
    source->Play();
    return source;
}

void AudioPlayHelper::PlayAudio(std::shared_ptr<engine::AudioClip> clip, float volume) {
    StartOnFreeSource(std::move(clip), volume, nullptr);
}

void AudioPlayHelper::PlayAudio(std::shared_ptr<engine::AudioClip> clip, float volume,
                                engine::Vector3 offset) {
    StartOnFreeSource(std::move(clip), volume, &offset);
}

void AudioPlayHelper::UnloadSound(const std::shared_ptr<engine::AudioClip>& clip) {
    for (const auto& source : sourceList) {
        if (!source || source->clip() != clip) continue;
        source->Stop();
        // Without a clip the source counts as free at once for GetAvaliableAudioSource.
        source->set_clip(nullptr);
    }
}

void AudioPlayHelper::Reset() {
    for (const auto& source : sourceList) {
        if (!source) continue;
        source->Stop();
        source->set_clip(nullptr);
    }
}

}  // namespace GameLogic
