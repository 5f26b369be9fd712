/*
 * Turns elapsed engine time into sound: on each frame hook, Render works out how many stereo
 * frames are due and mixes them in chunks. MixChunk copies the sources' voices into MixVoice
 * records, mixes them, writes the result to the output and copies the new positions back. Voices
 * that ran out are only marked there; RetireFinished removes them once the whole block is done.
 * Everything shares the one SystemState behind S(), which holds plain pointers to sources and
 * listeners, so these must be taken off its lists before they are destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/engine/AssetFactory.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

// Longest run mixed in one go; a long frame is mixed in several.
constexpr int64_t kChunkFrames = 4096;

struct SystemState {
    SoftwareMixer mixer{AudioSystem::OUTPUT_RATE};
    std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
    std::vector<AudioSource*> sources;      // engaged sources, in the order they started
    std::vector<AudioListener*> listeners;  // enabled listeners, in the order enabled
    int64_t rendered = 0;
    int hook = 0;
    bool installed = false;
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    // Two floats per stereo frame, 8192 in all, so a single MixChunk call must not ask for more
    // than kChunkFrames.
    std::vector<float> buffer = std::vector<float>(static_cast<size_t>(kChunkFrames) * 2);
};
SystemState& S() {
    static SystemState* state = new SystemState;  // never freed: outlives every static user
    return *state;
}

void InstallClock() {
    S().hook = Engine::AddFrameHook(FrameStage::BeginFrame, [] { AudioSystem::Render(); });
}

std::shared_ptr<Object> MakeClip(std::string name, std::string bytes, std::string* error) {
    return AudioClip::Decode(std::move(name), bytes, error);
}

std::shared_ptr<Object> MakeMixer(std::string name, std::string bytes, std::string* error) {
    return AudioMixer::Parse(std::move(name), bytes, error);
}

void RegisterComponentTypes() {
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioListener>();
}

}  // namespace

// The mixing steps that read and advance the sources' voices.
struct AudioSourceMixing {
    // One block's voices for the mixer, and the source voice behind each (owners[i] is voices[i]'s).
    static inline std::vector<MixVoice> voices;
    // These point into the sources themselves, so no voice may be added or removed between
    // AddVoice and the copy back in MixChunk.
    static inline std::vector<AudioSource::Voice*> owners;

    // Left and right gains of a source before any one-shot scale.
    static std::pair<float, float> SourceGains(const AudioSource& source, const AudioListener* listener,
                                               float master) {
        float base = source.mute ? 0.0f : source.volume() * master;
        if (source.outputAudioMixerGroup) base *= source.outputAudioMixerGroup->effectiveVolume();
        const float blend = source.spatialBlend();
        if (blend <= 0 || !source.transform()) return {base, base};
        // Relative to the listener's own axes (or the origin when there is none).
        Vector3 at = source.transform()->position();
        // In the listener's space positive x is its right, so turning the listener moves the sound
        // between the channels.
        if (listener && listener->transform()) at = listener->transform()->InverseTransformPoint(at);
        const float distance = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
        const float near = std::max(source.minDistance, 1e-3f);
        // Raising far to at least near keeps the clamp bounds in order, and the floor on near
        // prevents a division by zero.
        const float far = std::max(source.maxDistance, near);
        // Full gain up to near, then inverse distance, held constant past far: with 1 and 500, a
        // distance of 4 gives 0.25 and 1000 gives 0.002, not silence.
        const float attenuation = near / std::clamp(distance, near, far);
        // At the listener's own position there is no direction, so the sound is centred.
        const float side = distance > 1e-6f ? std::clamp(at.x / distance, -1.0f, 1.0f) : 0.0f;
        const float angle = (side + 1.0f) * static_cast<float>(std::numbers::pi) / 4.0f;
        // Scaling by the square root of two and capping at 1 leaves a centred source at full gain
        // in both channels; moving it aside only lowers the far one. Fully right at attenuation
        // 0.25 gives 0 and 0.25, which a blend of 0.5 turns into 0.5 and 0.625 of base.
        const float left3d = attenuation * std::min(1.0f, std::numbers::sqrt2_v<float> * std::cos(angle));
        const float right3d = attenuation * std::min(1.0f, std::numbers::sqrt2_v<float> * std::sin(angle));
        return {base * ((1 - blend) + blend * left3d), base * ((1 - blend) + blend * right3d)};
    }

    static void AddVoice(AudioSource::Voice& voice, std::pair<float, float> gains, double fromPart,
                         double toPart) {
        const float left = gains.first * voice.scale;
        const float right = gains.second * voice.scale;
        // A voice not heard before starts right at its target gain instead of sliding up from
        // zero.
        const float startLeft = voice.heard ? voice.lastLeft : left;
        const float startRight = voice.heard ? voice.lastRight : right;
        MixVoice v;
        v.samples = voice.clip->data().data();
        v.channels = voice.clip->channels();
        v.frames = voice.clip->samples();
        v.frequency = voice.clip->frequency();
        v.position = voice.position;
        // Each chunk takes its share of the block's ramp: going from 0.2 to 1.0, a first half
        // covers 0.2 to 0.6 and the second 0.6 to 1.0.
        v.startGainLeft = startLeft + (left - startLeft) * static_cast<float>(fromPart);
        v.startGainRight = startRight + (right - startRight) * static_cast<float>(fromPart);
        v.endGainLeft = startLeft + (left - startLeft) * static_cast<float>(toPart);
        v.endGainRight = startRight + (right - startRight) * static_cast<float>(toPart);
        voices.push_back(v);
        owners.push_back(&voice);
    }

    // Mixes one run of `frames` (part [fromPart, toPart] of the frame's block) and writes it out.
    static void MixChunk(int64_t frames, double fromPart, double toPart, bool lastChunk) {
        SystemState& s = S();
        voices.clear();
        owners.clear();
        // The listener enabled earliest counts; later ones wait until it is removed.
        const AudioListener* listener = s.listeners.empty() ? nullptr : s.listeners.front();
        // Pausing the listener only zeroes the gain, so voices still advance and end, whereas a
        // paused source's main voice is skipped and keeps its position.
        const float master = s.listenerPaused ? 0.0f : s.listenerVolume;
        for (AudioSource* source : s.sources) {
            const auto gains = SourceGains(*source, listener, master);
            // The clip test also skips a voice that ran out in an earlier chunk of this block.
            // Pausing does not hold back one-shots.
            if (source->main_ && !source->paused_ && source->main_->clip) {
                AddVoice(*source->main_, gains, fromPart, toPart);
                voices.back().loop = source->loop;
            }
            for (auto& shot : source->oneShots_)
                if (shot.clip) AddVoice(shot, gains, fromPart, toPart);
        }
        // Runs even without voices, because Mix clears the buffer and the output must still
        // receive the silence.
        s.mixer.Mix(voices, s.buffer.data(), frames);
        for (size_t i = 0; i < voices.size(); ++i) {
            AudioSource::Voice& owner = *owners[i];
            owner.position = voices[i].position;
            // The block's start gains hold until its last run, so every run ramps along one line.
            if (lastChunk) {
                owner.heard = true;
                owner.lastLeft = voices[i].endGainLeft;
                owner.lastRight = voices[i].endGainRight;
            }
            if (voices[i].finished) owner.clip = nullptr;  // marks it for removal below
        }
        s.output->Write(s.buffer.data(), frames);
    }

    // Drops voices that ran out, and sources with nothing left.
    static void RetireFinished() {
        SystemState& s = S();
        for (AudioSource* source : s.sources) {
            if (source->main_ && !source->main_->clip) {
                source->main_.reset();
                // Cleared along with the voice so that the pause does not outlast it.
                source->paused_ = false;
            }
            std::erase_if(source->oneShots_, [](const AudioSource::Voice& v) { return !v.clip; });
        }
        std::erase_if(s.sources, [](AudioSource* source) {
            const bool idle = !source->main_ && source->oneShots_.empty();
            // registered_ must match membership in the list, so it drops in the same step as the
            // removal.
            if (idle) source->registered_ = false;
            return idle;
        });
    }
};

void AudioSystem::Install() {
    SystemState& s = S();
    if (s.installed) return;
    s.installed = true;
    for (const char* extension : {".wav", ".ogg", ".flac", ".aiff"})
        AssetFactory::Register(extension, MakeClip);
    AssetFactory::Register(".mixer", MakeMixer);
    RegisterComponentTypes();
    Engine::AddResetListener(&AudioSystem::OnEngineReset);
    InstallClock();
}

void AudioSystem::OnEngineReset() {
    SystemState& s = S();
    // The flags go first, while the list still tells which sources carry them.
    for (AudioSource* source : s.sources) source->registered_ = false;
    s.sources.clear();
    s.listeners.clear();
    // Has to restart with the engine's time; a leftover count would make Render return early until
    // time caught up with it.
    s.rendered = 0;
    s.listenerVolume = 1.0f;
    s.listenerPaused = false;
    InstallClock();
}

bool AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output, std::string* error) {
    SystemState& s = S();
    // Finished before the assignment below destroys it. The replacement happens even on failure,
    // so the result speaks only for the old output.
    const bool finished = s.output->Finish(error);
    s.output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    return finished;
}

bool AudioSystem::FinishOutput(std::string* error) {
    return SetOutput(nullptr, error);
}

const AudioOutput& AudioSystem::output() {
    return *S().output;
}

void AudioSystem::Render() {
    SystemState& s = S();
    // Counted from absolute time, so rounding does not build up over frames. The small addition
    // saves a frame when a product lands just under a whole number, such as 735 for a sixtieth of
    // a second.
    const auto target = static_cast<int64_t>(std::floor(Time::unscaledTime() * OUTPUT_RATE + 1e-6));
    const int64_t block = target - s.rendered;
    if (block <= 0) return;
    // A block of 10000 frames runs as 4096, 4096 and 1808, with parts ending at 0.4096, 0.8192 and
    // 1.
    for (int64_t done = 0; done < block;) {
        const int64_t n = std::min(kChunkFrames, block - done);
        AudioSourceMixing::MixChunk(n, static_cast<double>(done) / block,
                                    static_cast<double>(done + n) / block, done + n == block);
        done += n;
    }
    s.rendered = target;
    AudioSourceMixing::RetireFinished();
}

int64_t AudioSystem::renderedFrames() {
    return S().rendered;
}
size_t AudioSystem::engagedSourceCount() {
    return S().sources.size();
}

float AudioSystem::listenerVolume() {
    return S().listenerVolume;
}
void AudioSystem::set_listenerVolume(float volume) {
    // NaN would pass through clamp unchanged and spoil every gain, so it is ignored and the old
    // volume stays.
    if (!std::isnan(volume)) S().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioSystem::listenerPaused() {
    return S().listenerPaused;
}
void AudioSystem::set_listenerPaused(bool paused) {
    S().listenerPaused = paused;
}

void AudioSystem::Register(AudioSource* source) {
    // No duplicate check: a source listed twice would be mixed twice in each chunk, so register
    // only while registered_ is false.
    S().sources.push_back(source);
    source->registered_ = true;
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(S().sources, source);
    source->registered_ = false;
}

void AudioSystem::AddListener(AudioListener* listener) {
    auto& list = S().listeners;
    // Adding a listener again keeps its original place in the order.
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(S().listeners, listener);
}

}  // namespace engine
