// Lua binding of AnimatorEventDatas, the event table of an animator event handler.
#include "effects/AnimatorEventDatas.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterAnimatorEventDatasBindings(lua::State& state) {
    using Events = std::optional<std::vector<MsgEvent>>;
    lua::Binder(state)
        .BeginClass<AnimatorEventDatas>("AnimatorEventDatas")
        .AddConstructor<>()
        .AddMethod("MakeSureEventList", &AnimatorEventDatas::MakeSureEventList)
        // Copies of the events (nil when the state has no entry), optionally of one layer.
        .AddMethod(
            "GetEventList",
            [](AnimatorEventDatas& d, int hash) -> Events {
                const auto* list = d.GetEventList(hash);
                return list ? Events(*list) : std::nullopt;
            },
            [](const AnimatorEventDatas& d, int hash, int layer) { return d.GetEventList(hash, layer); })
        .AddMethod("AddEvent", [](AnimatorEventDatas& d, int hash, const MsgEvent& e) { return d.AddEvent(hash, e); })
        .AddMethod("RemoveEvent",
                   [](AnimatorEventDatas& d, int hash, const MsgEvent& e) { return d.RemoveEvent(hash, e); })
        .AddMethod("Remove", &AnimatorEventDatas::Remove)
        .AddMethod("HasEventStateHash", &AnimatorEventDatas::HasEventStateHash)
        .AddMethod("RemoveSameEvents", &AnimatorEventDatas::RemoveSameEvents)
        .EndClass();
}

}  // namespace Corvane
