// Lua binding of AudioSource.
#include "platform/audio/AudioSource.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/engine/Behaviour.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterAudioSourceBindings(lua::State& state) {
    // Entries added with AddField are written straight to the member without a check, while
    // volume, spatialBlend and the two positions go through setters that clamp. isPlaying has a
    // getter only. PlayOneShot is given as two lambdas, one for each argument count, because a
    // default argument is not part of a C++ function's type and a plain member pointer would need
    // both values.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AudioSource, Behaviour>("AudioSource")
        .AddProperty(
            "clip", [](const AudioSource& s) { return s.clip(); },
            [](AudioSource& s, std::shared_ptr<AudioClip> clip) { s.set_clip(std::move(clip)); })
        .AddProperty("volume", &AudioSource::volume, &AudioSource::set_volume)
        .AddField("loop", &AudioSource::loop)
        .AddField("playOnAwake", &AudioSource::playOnAwake)
        .AddField("mute", &AudioSource::mute)
        .AddProperty("spatialBlend", &AudioSource::spatialBlend, &AudioSource::set_spatialBlend)
        .AddField("minDistance", &AudioSource::minDistance)
        .AddField("maxDistance", &AudioSource::maxDistance)
        .AddField("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .AddProperty("isPlaying", &AudioSource::isPlaying)
        .AddProperty("time", &AudioSource::time, &AudioSource::set_time)
        .AddProperty("timeSamples", &AudioSource::timeSamples, &AudioSource::set_timeSamples)
        .AddMethod("Play", &AudioSource::Play)
        .AddMethod("Stop", &AudioSource::Stop)
        .AddMethod("Pause", &AudioSource::Pause)
        .AddMethod("UnPause", &AudioSource::UnPause)
        .AddMethod(
            "PlayOneShot",
            [](AudioSource& s, std::shared_ptr<AudioClip> clip) { s.PlayOneShot(std::move(clip)); },
            [](AudioSource& s, std::shared_ptr<AudioClip> clip, float scale) {
                // The script's scale is passed on as it is; PlayOneShot turns a negative one into
                // 0 and not-a-number into 1.
                s.PlayOneShot(std::move(clip), scale);
            })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
