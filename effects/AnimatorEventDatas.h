#pragma once
// The event table configured on an object: per animator state (full-path hash), its events.
// Main thread only.

#include <optional>
#include <vector>

#include "effects/EventDataDic.h"
#include "effects/MsgEvent.h"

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

private:
    const EventDataDic* Entry(int stateHash) const;
};
