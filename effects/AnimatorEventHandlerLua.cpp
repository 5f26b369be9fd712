// Lua binding of AnimatorEventHandler, also known to prefabs and AddComponent by name.
#include "effects/AnimatorEventHandler.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"

namespace Corvane {

namespace {

using engine::Value;

// One event from its prefab form: {"state": "Body.Attack" or a hash, "msgFunction", "msgParams",
// "normalizedTime", "layer", "type", "name"}. False for a malformed entry.
bool AddPrefabEvent(AnimatorEventDatas& table, const Value& entry) {
    if (!entry.IsObject()) return false;
    const Value& state = entry["state"];
    const Value& function = entry["msgFunction"];
    if (!function.IsString() || !(state.IsString() || state.IsNumber())) return false;
    MsgEvent event;
    event.msgFunction = function.AsString();
    event.msgParams = entry["msgParams"].AsString();
    event.name = entry["name"].AsString();
    event.normalizedTime = static_cast<float>(entry["normalizedTime"].AsDouble());
    event.layer = static_cast<int>(entry["layer"].AsInt(-1));
    const int64_t type = entry["type"].AsInt(static_cast<int64_t>(AnimatorEventType::Msg));
    if (type < 0 || type > 2) return false;
    event.type = static_cast<AnimatorEventType>(type);
    const int hash = state.IsString() ? engine::Animator::StringToHash(state.AsString())
                                      : static_cast<int>(state.AsInt());
    return table.AddEvent(hash, event);
}

void RegisterAnimatorEventHandlerComponent() {
    engine::ComponentRegistry::Register<AnimatorEventHandler>("AnimatorEventHandler")
        .Field("isUpdateEventInStateEndFrame",
               [](AnimatorEventHandler& h, const Value& v) {
                   h.isUpdateEventInStateEndFrame = v.AsBool();
                   return v.IsBool();
               },
               [](const AnimatorEventHandler& h) { return Value(h.isUpdateEventInStateEndFrame); })
        .Field("events", [](AnimatorEventHandler& h, const Value& v) {
            if (!v.IsArray()) return false;
            auto table = std::make_shared<AnimatorEventDatas>();
            for (const Value& entry : v.AsArray())
                if (!AddPrefabEvent(*table, entry)) return false;
            h.animatorEventData = std::move(table);
            return true;
        });
}

}  // namespace

void RegisterAnimatorEventHandlerBindings(lua::State& state) {
    RegisterAnimatorEventHandlerComponent();
    lua::Binder(state)
        .BeginClass<AnimatorEventHandler, engine::Behaviour>("AnimatorEventHandler")
        .AddField("animatorEventData", &AnimatorEventHandler::animatorEventData)
        .AddProperty("IsUpdateEventInStateEndFrame", &AnimatorEventHandler::IsUpdateEventInStateEndFrame,
                     &AnimatorEventHandler::set_IsUpdateEventInStateEndFrame)
        .EndClass();
}

}  // namespace Corvane
