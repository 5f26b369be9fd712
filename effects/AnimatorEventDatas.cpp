/*
 * Keeps animator events as a flat list of entries, each pairing a state hash with its events, and
 * searches it linearly. Lookups stop at the first match, so the adding methods look for an entry
 * before they create one. A reader that calls scripts takes the filtered copy, since editing
 * changes the same lists in place.
 */
#include "effects/AnimatorEventDatas.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/engine/Debug.h"

namespace {

// Shortest text that reads back as the same float ("0.5", "1").
std::string FloatText(float value) {
    char buffer[32];
    // The shortest form of a float fits in 32 characters; to_chars writes no terminator, hence the
    // end pointer below.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

const EventDataDic* AnimatorEventDatas::Entry(int stateHash) const {
    for (const auto& entry : m_animatorEventData)
        if (entry.stateHash == stateHash) return &entry;
    return nullptr;
}

void AnimatorEventDatas::MakeSureEventList(int stateHash) {
    // A second entry for the same state would never be reached by the lookups.
    if (!Entry(stateHash)) m_animatorEventData.push_back(EventDataDic{stateHash, {}});
}

std::vector<MsgEvent>* AnimatorEventDatas::GetEventList(int stateHash) {
    for (auto& entry : m_animatorEventData)
        if (entry.stateHash == stateHash) return &entry.eventList;
    return nullptr;
}

std::optional<std::vector<MsgEvent>> AnimatorEventDatas::GetEventList(int stateHash, int layerIndex) const {
    const EventDataDic* entry = Entry(stateHash);
    if (!entry) return std::nullopt;
    std::vector<MsgEvent> events;
    // Layer -1 on an event means every layer: asking for layer 1 returns events with 1 or -1 and
    // skips those with 0.
    for (const auto& event : entry->eventList)
        if (event.layer == layerIndex || event.layer == -1) events.push_back(event);
    return events;
}

bool AnimatorEventDatas::AddEvent(int stateHash, const MsgEvent& event) {
    if (auto* list = GetEventList(stateHash)) {
        list->push_back(event);
    } else {
        m_animatorEventData.push_back(EventDataDic{stateHash, {event}});
    }
    return true;
}

bool AnimatorEventDatas::RemoveEvent(int stateHash, const MsgEvent& event) {
    auto* list = GetEventList(stateHash);
    if (!list) return false;
    auto it = std::find_if(list->begin(), list->end(), [&](const MsgEvent& e) { return e.IsEquals(event); });
    if (it == list->end()) return false;
    list->erase(it);
    return true;
}

void AnimatorEventDatas::Remove(int stateHash) {
    std::erase_if(m_animatorEventData, [stateHash](const EventDataDic& e) { return e.stateHash == stateHash; });
}

bool AnimatorEventDatas::HasEventStateHash(int stateHash) const { return Entry(stateHash) != nullptr; }

bool AnimatorEventDatas::RemoveSameEvents() {
    bool removed = false;
    for (auto& entry : m_animatorEventData) {
        auto& list = entry.eventList;
        // Walks backwards so that erasing at i does not shift entries still to be checked. With A,
        // B, A, A it erases index 3, then 2, and keeps A, B; empty and single lists skip the loop.
        for (size_t i = list.size(); i-- > 1;) {
            const MsgEvent& event = list[i];
            const bool repeated = std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const MsgEvent& earlier) { return earlier.IsEquals(event); });
            if (!repeated) continue;
            // Logged before the erase, because event refers to the element about to go.
            engine::Debug::Log("removesameevents: key=" + std::to_string(entry.stateHash) +
                               " type=" + AnimatorEventTypeName(event.type) + " name=" + event.name +
                               " time=" + FloatText(event.normalizedTime) + " layer=" + std::to_string(event.layer));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}
