// Lua binding of AudioPlayHelper.
#include "audio/AudioPlayHelper.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Binds the class for scripts as GameLogic.AudioPlayHelper. PlayAudio is given as two lambdas
// under one name because the C++ method is overloaded and a plain method pointer would be
// ambiguous; the second adds the offset argument. sourceList is exposed for reading alone, so a
// script can inspect the sources but not swap the list that the selection works on.
void RegisterAudioPlayHelperBindings(lua::State& state) {
    using Clip = std::shared_ptr<engine::AudioClip>;
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<AudioPlayHelper, engine::Behaviour>("AudioPlayHelper")
        .AddReadOnlyField("sourceList", &AudioPlayHelper::sourceList)
        .AddMethod("GenAudioSources", &AudioPlayHelper::GenAudioSources)
        .AddMethod("CreateAudioSource", &AudioPlayHelper::CreateAudioSource)
        .AddMethod("GetAvaliableAudioSource", &AudioPlayHelper::GetAvaliableAudioSource)
        .AddMethod(
            "PlayAudio",
            [](AudioPlayHelper& h, Clip clip, float volume) { h.PlayAudio(std::move(clip), volume); },
            [](AudioPlayHelper& h, Clip clip, float volume, engine::Vector3 offset) {
                h.PlayAudio(std::move(clip), volume, offset);
            })
        .AddMethod("UnloadSound", [](AudioPlayHelper& h, Clip clip) { h.UnloadSound(clip); })
        .AddMethod("Reset", &AudioPlayHelper::Reset)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
