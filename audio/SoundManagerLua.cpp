// Lua binding of SoundManager: the singleton, its requests, switches and volumes, players and
// clip handles.
#include "audio/SoundManager.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Scripts reach the manager through the static Instance property, as no constructor is bound. The
// four settings use the C++ setters, so an assignment also clamps a volume, stores the value and,
// when IsPlayAudio becomes false, stops the effects. The players and nextBGM are read-only, which
// keeps scripts from replacing objects whose handles the manager still has to release. aduioCount
// is read-only too; Awake reads it once to create the players.
void RegisterSoundManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<SoundManager, engine::Behaviour>("SoundManager")
        .AddStaticProperty("Instance", [] { return SoundManager::Instance(); })
        .AddMethod("PlayMusic", &SoundManager::PlayMusic)
        .AddMethod("PlayAudio", &SoundManager::PlayAudio)
        .AddMethod("StopAllAudio", &SoundManager::StopAllAudio)
        .AddMethod("GetClip",
                   [](SoundManager& m, std::shared_ptr<engine::AudioClip> clip) {
                       // ExtAudioClip has no destructor that unloads, so a script has to pass this
                       // handle to ReleaseClip.
                       return m.GetClip(std::move(clip));
                   })
        .AddMethod("ReleaseClip",
                   [](SoundManager& m, std::shared_ptr<ExtAudioClip> clip) { m.ReleaseClip(clip); })
        .AddMethod("GetAudioSoure", &SoundManager::GetAudioSoure)
        .AddMethod("Init", &SoundManager::Init)
        .AddProperty("MusicVolume", &SoundManager::MusicVolume, &SoundManager::set_MusicVolume)
        .AddProperty("AduioVolume", &SoundManager::AduioVolume, &SoundManager::set_AduioVolume)
        .AddProperty("IsPlayMusic", &SoundManager::IsPlayMusic, &SoundManager::set_IsPlayMusic)
        .AddProperty("IsPlayAudio", &SoundManager::IsPlayAudio, &SoundManager::set_IsPlayAudio)
        .AddReadOnlyField("audioSource", &SoundManager::audioSource)
        .AddReadOnlyField("audioSources", &SoundManager::audioSources)
        .AddReadOnlyField("nextBGM", &SoundManager::nextBGM)
        .AddReadOnlyField("aduioCount", &SoundManager::aduioCount)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
