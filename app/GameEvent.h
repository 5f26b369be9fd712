#pragma once
// A publish-subscribe bus keyed by event-type strings: immediate dispatch, a queue drained on
// request, and handlers that fire only once. Handlers are callables taking one argument, the
// array of event arguments; two handlers are the same when Callable::Equals says so (script
// functions wrapping the same Lua function compare equal). Main thread only; nothing is locked.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/LuaArgs.h"
#include "platform/engine/Value.h"

namespace GameLogic {

// Called with one argument: the event's argument array.
using GameEventHandler = engine::CallablePtr;

// One queued delivery.
struct GameEventInfo {
    GameEventHandler eventHandler;
    engine::ValueArray args;
};

class GameEvent {
public:
    GameEvent() = default;
    virtual ~GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Appends the handler unless an equal one is registered; the first use-once handler of a
    // type is removed after its first delivery. A null handler adds nothing, but the type's
    // (empty) list is created, so HasEvent(type) is true afterwards.
    void AddEvent(const std::string& type, const GameEventHandler& handler, bool isUseOnce = false);
    void RemoveEvent(const std::string& type, const GameEventHandler& handler);
    void RemoveEvent(const std::string& type);
    // Every list and use-once record; the queue stays.
    void RemoveEvent();
    // Calls the type's handlers in order on the live list (handlers added meanwhile are reached).
    // An exception from a handler (a script handler's error: engine::ScriptCallError) ends the
    // dispatch there and reaches the caller.
    void DispatchEvent(const std::string& type, const engine::ValueArray& args = {});
    // Queues (handler, args) for each handler instead of calling it.
    void DispatchAsyncEvent(const std::string& type, const engine::ValueArray& args = {});
    // True while the type has an entry, even an empty list.
    bool HasEvent(const std::string& type) const;
    // Delivers the entries queued when the call starts, in order; later ones wait. A handler's
    // exception ends the drain there and reaches the caller; entries not yet taken stay queued.
    void UpdateEvent();
    // Empties everything; the bus ignores every call afterwards.
    void Dispose();

    size_t QueuedCount() const { return mAsyncEventList.size(); }
    size_t HandlerCount(const std::string& type) const;

    static bool SameHandler(const GameEventHandler& a, const GameEventHandler& b);
    static void Invoke(const GameEventHandler& handler, const engine::ValueArray& args);

    // Handlers are script functions called with one table, the argument array; arguments are
    // passed as one table.
    static void Describe(auto& d) {
        using H = GameEventHandler;
        d.Class("GameLogic.GameEvent", "An event bus: handlers by event type, direct or queued delivery");
        d.Factory("an empty bus", [] { return std::make_shared<GameEvent>(); });
        d.Method(
            "AddEvent", "adds a handler for a type, optionally called once",
            [](GameEvent& e, const std::string& type, H handler) { e.AddEvent(type, handler, false); },
            [](GameEvent& e, const std::string& type, H handler, bool isUseOnce) {
                e.AddEvent(type, handler, isUseOnce);
            });
        // RemoveEvent(), RemoveEvent(type), RemoveEvent(type, handler): chosen by how many
        // arguments were passed, so an explicit nil handler removes nothing.
        d.Method(
            "RemoveEvent", "removes every handler, a type's handlers, or one handler",
            [](GameEvent& e) { e.RemoveEvent(); },
            [](GameEvent& e, const std::string& type) { e.RemoveEvent(type); },
            [](GameEvent& e, const std::string& type, H handler) { e.RemoveEvent(type, handler); });
        d.Method("DispatchEvent", "calls a type's handlers now with the arguments",
                 [](GameEvent& e, const std::string& type, engine::Value args) {
                     e.DispatchEvent(type, ArgsOf(args));
                 });
        d.Method("DispatchAsyncEvent", "queues a delivery for the next UpdateEvent",
                 [](GameEvent& e, const std::string& type, engine::Value args) {
                     e.DispatchAsyncEvent(type, ArgsOf(args));
                 });
        d.Method("HasEvent", "a type has handlers", &GameEvent::HasEvent);
        d.Method("UpdateEvent", "delivers the queued events", &GameEvent::UpdateEvent);
        d.Method("Dispose", "drops every handler and queued delivery", &GameEvent::Dispose);
    }

private:
    template <class Visit>
    void WalkHandlers(const std::string& type, Visit visit);
    bool IsUseOnce(const std::string& type, const GameEventHandler& handler) const;

    std::map<std::string, std::vector<GameEventHandler>> mEventDic;
    std::map<std::string, GameEventHandler> mUseOnceEventDic;
    std::deque<GameEventInfo> mAsyncEventList;
    bool disposed_ = false;
};

}  // namespace GameLogic
