// Lua binding of ExtAudioClip.
#include "audio/ExtAudioClip.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// A constructor is bound, so scripts can make handles of their own besides those from the
// manager's pool. name has a getter alone, since it is computed from audioClip, which is itself
// writable.
void RegisterExtAudioClipBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ExtAudioClip>("ExtAudioClip")
        .AddConstructor<>()
        .AddField("audioClip", &ExtAudioClip::audioClip)
        .AddProperty("name", &ExtAudioClip::name)
        .AddMethod("Init",
                   [](ExtAudioClip& c, std::shared_ptr<engine::AudioClip> clip) { c.Init(std::move(clip)); })
        .AddMethod("UnLoad", &ExtAudioClip::UnLoad)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
