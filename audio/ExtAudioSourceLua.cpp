// Lua binding of ExtAudioSource.
#include "audio/ExtAudioSource.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Play gets two lambdas to keep the overloads apart: without an argument it plays the source's
// current clip, with a handle it stores that handle first. Assigning clip from a script changes
// just the remembered handle, not the engine source's clip. audioSource and isPlaying are
// read-only, while volume and loop go through their setters.
void RegisterExtAudioSourceBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ExtAudioSource, engine::Behaviour>("ExtAudioSource")
        .AddReadOnlyField("audioSource", &ExtAudioSource::audioSource)
        .AddField("clip", &ExtAudioSource::clip)
        .AddProperty("isPlaying", &ExtAudioSource::isPlaying)
        .AddProperty("volume", &ExtAudioSource::volume, &ExtAudioSource::set_volume)
        .AddProperty("loop", &ExtAudioSource::loop, &ExtAudioSource::set_loop)
        .AddMethod(
            "Play", [](ExtAudioSource& s) { s.Play(); },
            [](ExtAudioSource& s, std::shared_ptr<ExtAudioClip> clip) { s.Play(std::move(clip)); })
        .AddMethod("PlayOneShot", [](ExtAudioSource& s,
                                     std::shared_ptr<ExtAudioClip> clip) { s.PlayOneShot(std::move(clip)); })
        .AddMethod("Stop", &ExtAudioSource::Stop)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
