// Lua binding of MsgEvent and AnimatorEventType.
#include "effects/MsgEvent.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Exposes animator events and their type enumeration to scripts, registered outside the Corvane
// namespace. A script can construct an event and write every field; untouched ones keep the C++
// defaults, which are type Msg, layer -1 and time 0. IsEquals compares two events by content, not
// by identity.
void RegisterMsgEventBindings(lua::State& state) {
    lua::Binder(state)
        .AddEnum<AnimatorEventType>("AnimatorEventType", {{"Effect", AnimatorEventType::Effect},
                                                          {"CameraShake", AnimatorEventType::CameraShake},
                                                          {"Msg", AnimatorEventType::Msg}})
        .BeginClass<MsgEvent>("MsgEvent")
        .AddConstructor<>()
        .AddField("msgFunction", &MsgEvent::msgFunction)
        .AddField("msgParams", &MsgEvent::msgParams)
        .AddField("type", &MsgEvent::type)
        .AddField("name", &MsgEvent::name)
        .AddField("layer", &MsgEvent::layer)
        .AddField("normalizedTime", &MsgEvent::normalizedTime)
        .AddMethod("IsEquals", [](const MsgEvent& a, const MsgEvent& b) { return a.IsEquals(b); })
        .EndClass();
}

}  // namespace Corvane
