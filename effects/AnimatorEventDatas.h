#pragma once
// The event table configured on an object: per animator state (full-path hash), its events.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/EventDataDic.h"
#include "effects/MsgEvent.h"
#include "platform/engine/ContentValue.h"
#include "platform/engine/DescribeTags.h"

class AnimatorEventDatas {
public:
    // Adds an empty entry for the state when it has none.
    void MakeSureEventList(int stateHash);
    // The state's events; null when it has no entry. Valid until the table changes.
    std::vector<MsgEvent>* GetEventList(int stateHash);
    // A copy of the state's events on `layerIndex` or every layer; none without an entry.
    std::optional<std::vector<MsgEvent>> GetEventList(int stateHash, int layerIndex) const;
    // Appends (making the entry when needed); always true.
    bool AddEvent(int stateHash, const MsgEvent& event);
    // Whether an equal event was removed (the first one).
    bool RemoveEvent(int stateHash, const MsgEvent& event);
    // Drops every entry of the state.
    void Remove(int stateHash);
    bool HasEventStateHash(int stateHash) const;
    // Removes, in every state, each event equal to an earlier one, logging each; true when any
    // was removed.
    bool RemoveSameEvents();

    std::vector<EventDataDic> m_animatorEventData;

    static void Describe(auto& d) {
        using T = AnimatorEventDatas;
        using Events = std::optional<std::vector<MsgEvent>>;
        d.Class("AnimatorEventDatas", "The animator events of an object, per state (full-path hash)");
        d.Factory("an empty table", [] { return std::make_shared<T>(); });
        d.Method("MakeSureEventList", "adds an empty entry for the state when it has none", &T::MakeSureEventList);
        // Copies of the events (nil when the state has no entry), optionally of one layer.
        d.Method(
            "GetEventList", "copies of the state's events, optionally of one layer; nil without an entry",
            [](T& t, int hash) -> Events {
                const auto* list = t.GetEventList(hash);
                return list ? Events(*list) : std::nullopt;
            },
            [](const T& t, int hash, int layer) { return t.GetEventList(hash, layer); });
        d.Method("AddEvent", "appends an event to the state's list", [](T& t, int hash, const MsgEvent& e) {
            return t.AddEvent(hash, e);
        });
        d.Method("RemoveEvent", "removes the first equal event; whether one was",
                 [](T& t, int hash, const MsgEvent& e) { return t.RemoveEvent(hash, e); });
        d.Method("Remove", "drops every entry of the state", &T::Remove);
        d.Method("HasEventStateHash", "whether the state has an entry", &T::HasEventStateHash);
        d.Method("RemoveSameEvents", "removes repeated events, logging each; whether any were", &T::RemoveSameEvents);
    }

private:
    const EventDataDic* Entry(int stateHash) const;
};

namespace engine {

// A table as content writes it: a list of events, each {"state": full path ("Body.Attack") or
// hash, "msgFunction", "msgParams", "normalizedTime", "layer" (-1 unless given), "type" (name or
// number; Msg unless given), "name"}. Written back with hashes, which read the same.
template <>
struct ContentValue<std::shared_ptr<AnimatorEventDatas>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "list of animator events"; }
    static bool From(const Value& v, std::shared_ptr<AnimatorEventDatas>& out, std::string* why);
    static Value To(const std::shared_ptr<AnimatorEventDatas>& table);
};

}  // namespace engine
