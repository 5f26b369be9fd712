// Lua bindings of AudioMixer and AudioMixerGroup: group lookup by path and group volumes.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterAudioMixerBindings(lua::State& state) {
    // The group's path and mixer have no setter, so scripts can change only its volume.
    // FindMatchingGroups goes through a lambda that takes a std::string, which stays alive while
    // the C++ method looks at it through a string_view.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AudioMixerGroup, Object>("AudioMixerGroup")
        .AddProperty("volume", &AudioMixerGroup::volume, &AudioMixerGroup::set_volume)
        .AddProperty("path", &AudioMixerGroup::path)
        .AddProperty("audioMixer", &AudioMixerGroup::audioMixer)
        .EndClass()
        .BeginClass<AudioMixer, Object>("AudioMixer")
        .AddMethod(
            "FindMatchingGroups",
            [](const AudioMixer& m, const std::string& subPath) { return m.FindMatchingGroups(subPath); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
