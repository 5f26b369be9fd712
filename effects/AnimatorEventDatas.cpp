/*
 * Keeps animator events grouped by state hash and converts them to and from content values.
 * Lookups walk the entries in order, and the editing calls work on the list found that way.
 * Reading takes a flat list of event objects and groups it through AddEvent; writing flattens the
 * groups again. An entry may exist with no events, which the lookups tell apart from a missing
 * one.
 */
#include "effects/AnimatorEventDatas.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"

namespace {

// Shortest text that reads back as the same float ("0.5", "1").
std::string FloatText(float value) {
    // The shortest form of a float fits well within 32 characters, so the result code is not
    // checked. to_chars writes no terminator, hence the string is built from the end pointer.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

const EventDataDic* AnimatorEventDatas::Entry(int stateHash) const {
    for (const auto& entry : m_animatorEventData)
        if (entry.stateHash == stateHash) return &entry;
    return nullptr;
}

// Leaves an existing entry alone; a new one starts empty, after which HasEventStateHash is true
// for this hash.
void AnimatorEventDatas::MakeSureEventList(int stateHash) {
    if (!Entry(stateHash)) m_animatorEventData.push_back(EventDataDic{stateHash, {}});
}

// The pointer leads into the table itself: edits through it are lasting, and adding or removing
// entries may invalidate it.
std::vector<MsgEvent>* AnimatorEventDatas::GetEventList(int stateHash) {
    for (auto& entry : m_animatorEventData)
        if (entry.stateHash == stateHash) return &entry.eventList;
    return nullptr;
}

// Returns copies, in stored order. Layer -1 on an event matches every request: with events on
// layers 0, -1 and 1, asking for 0 gives the first two. No entry gives nullopt, while an entry
// without a match gives an empty list.
std::optional<std::vector<MsgEvent>> AnimatorEventDatas::GetEventList(int stateHash, int layerIndex) const {
    const EventDataDic* entry = Entry(stateHash);
    if (!entry) return std::nullopt;
    std::vector<MsgEvent> events;
    for (const auto& event : entry->eventList)
        if (event.layer == layerIndex || event.layer == -1) events.push_back(event);
    return events;
}

// Equal events are not refused here, so the result is true in either case; RemoveSameEvents drops
// repeats later.
bool AnimatorEventDatas::AddEvent(int stateHash, const MsgEvent& event) {
    if (auto* list = GetEventList(stateHash)) {
        list->push_back(event);
    } else {
        m_animatorEventData.push_back(EventDataDic{stateHash, {event}});
    }
    return true;
}

// Removes only the first equal event. The entry stays even when its list becomes empty.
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
        // Walks backwards so that an erase shifts only events already checked, and keeps the
        // earliest of equal ones. For A B A B, index 3 and then index 2 go, leaving A B. Index 0
        // has nothing before it and is skipped; an empty list ends the loop at once.
        for (size_t i = list.size(); i-- > 1;) {
            const MsgEvent& event = list[i];
            const bool repeated = std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const MsgEvent& earlier) { return earlier.IsEquals(event); });
            if (!repeated) continue;
            // Logged before the erase, because event refers to the element about to be removed.
            engine::Debug::Log("removesameevents: key=" + std::to_string(entry.stateHash) +
                               " type=" + AnimatorEventTypeName(event.type) + " name=" + event.name +
                               " time=" + FloatText(event.normalizedTime) + " layer=" + std::to_string(event.layer));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

namespace engine {

namespace {

// Accepts the exact type name or its number; out is left untouched when neither matches.
bool ReadEventType(const Value& v, AnimatorEventType& out) {
    constexpr AnimatorEventType kTypes[] = {AnimatorEventType::Effect, AnimatorEventType::CameraShake,
                                            AnimatorEventType::Msg};
    for (const auto type : kTypes) {
        if ((v.IsString() && v.AsString() == AnimatorEventTypeName(type)) ||
            (v.IsInt() && v.AsInt() == static_cast<int64_t>(type))) {
            out = type;
            return true;
        }
    }
    return false;
}

// One entry; false with *why for a malformed one.
bool ReadEvent(const Value& entry, AnimatorEventDatas& table, std::string* why) {
    // Each failure sets the message and yields false through the comma operator, so why must not
    // be null.
    if (!entry.IsObject()) return (*why = "an event {\"state\", \"msgFunction\", ...} expected", false);
    const Value& state = entry["state"];
    const Value& function = entry["msgFunction"];
    if (!state.IsString() && !state.IsInt()) return (*why = "\"state\": a state's full path or hash expected", false);
    if (!function.IsString()) return (*why = "\"msgFunction\": a function name expected", false);
    MsgEvent event;
    event.msgFunction = function.AsString();
    // Optional fields that are null keep the defaults of MsgEvent, but a present value of the
    // wrong kind rejects the event.
    if (!entry["msgParams"].IsNull() && !ContentValue<std::string>::From(entry["msgParams"], event.msgParams, why))
        return (*why = "\"msgParams\": " + *why, false);
    if (!entry["name"].IsNull() && !ContentValue<std::string>::From(entry["name"], event.name, why))
        return (*why = "\"name\": " + *why, false);
    if (!entry["normalizedTime"].IsNull() &&
        !ContentValue<float>::From(entry["normalizedTime"], event.normalizedTime, why))
        return (*why = "\"normalizedTime\": " + *why, false);
    if (!entry["layer"].IsNull() && !ContentValue<int>::From(entry["layer"], event.layer, why))
        return (*why = "\"layer\": " + *why, false);
    if (!entry["type"].IsNull() && !ReadEventType(entry["type"], event.type))
        return (*why = "\"type\": Effect (0), CameraShake (1) or Msg (2) expected", false);
    // A path is hashed, while a number is taken as the hash itself, which is the form To writes.
    const int hash = state.IsString() ? Animator::StringToHash(state.AsString()) : static_cast<int>(state.AsInt());
    return table.AddEvent(hash, event);
}

}  // namespace

bool ContentValue<std::shared_ptr<AnimatorEventDatas>>::From(const Value& v, std::shared_ptr<AnimatorEventDatas>& out,
                                                             std::string* why) {
    if (!v.IsArray()) return (*why = "a list of events expected", false);
    // Filled separately, so out keeps its old table when any event is malformed.
    auto table = std::make_shared<AnimatorEventDatas>();
    size_t index = 0;
    for (const Value& entry : v.AsArray()) {
        // Counted before reading, so messages number events from 1.
        ++index;
        if (!ReadEvent(entry, *table, why)) return (*why = "event " + std::to_string(index) + ": " + *why, false);
    }
    out = std::move(table);
    return true;
}

Value ContentValue<std::shared_ptr<AnimatorEventDatas>>::To(const std::shared_ptr<AnimatorEventDatas>& table) {
    ValueArray events;
    // A null table is written as an empty list, which reads back as an empty table, not as null.
    if (!table) return Value(std::move(events));
    for (const auto& entry : table->m_animatorEventData) {
        // Events come out grouped by state: states read as 1, 2, 1 are written as 1, 1, 2. Entries
        // without events leave no trace.
        for (const auto& event : entry.eventList) {
            ValueObject e;
            e.Set("state", Value(static_cast<int64_t>(entry.stateHash)));
            e.Set("msgFunction", Value(event.msgFunction));
            e.Set("msgParams", Value(event.msgParams));
            e.Set("normalizedTime", Value(event.normalizedTime));
            e.Set("layer", Value(static_cast<int64_t>(event.layer)));
            e.Set("type", Value(std::string(AnimatorEventTypeName(event.type))));
            e.Set("name", Value(event.name));
            events.emplace_back(std::move(e));
        }
    }
    return Value(std::move(events));
}

}  // namespace engine
