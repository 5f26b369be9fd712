#pragma once
// The process-wide event bus with a static interface; created on first use, never replaced,
// and it outlives restarts of the Lua state (handlers of a closed state stay registered but
// do nothing when called). Main thread only.

#include <memory>
#include <string>

#include "app/GameEvent.h"
#include "app/LuaArgs.h"
#include "platform/engine/DescribeTags.h"

namespace GameLogic {

class GlobalEvent : public GameEvent {
public:
    static GlobalEvent& inst();
    // The same instance as a shared pointer (for scripts holding it).
    static const std::shared_ptr<GlobalEvent>& Shared();

    static void add(const std::string& type, const GameEventHandler& handler, bool isUseOnce = false);
    static void remove(const std::string& type, const GameEventHandler& handler);
    static void remove(const std::string& type);
    static void remove();
    static void dispatch(const std::string& type, const engine::ValueArray& args = {});
    static void dispatchAsync(const std::string& type, const engine::ValueArray& args = {});
    static bool hasEvent(const std::string& type);
    static void updateEvent();

    // For scripts: a null handler logs "AddLuaEvent Failed! Invalid Handler" and adds nothing.
    static void AddLuaEvent(const std::string& eName, const GameEventHandler& handler);
    static void RemoveLuaEvent(const std::string& eName, const GameEventHandler& handler);
    static void DispatchLuaEvent(const std::string& eName, const engine::ValueArray& args = {});

    static void Describe(auto& d) {
        using H = GameEventHandler;
        d.Class("GameLogic.GlobalEvent", "The process-wide event bus, reached through static functions",
                engine::BaseClass<GameEvent>);
        d.StaticReadOnly("inst", "the process-wide bus", [] { return GlobalEvent::Shared(); });
        d.StaticFunction(
            "add", "adds a handler for a type, optionally called once",
            [](const std::string& type, H handler) { GlobalEvent::add(type, handler, false); },
            [](const std::string& type, H handler, bool isUseOnce) {
                GlobalEvent::add(type, handler, isUseOnce);
            });
        // remove(), remove(type), remove(type, handler): chosen by how many arguments were
        // passed, so an explicit nil handler removes nothing and remove(nil) clears nothing.
        d.StaticFunction(
            "remove", "removes every handler, a type's handlers, or one handler",
            [] { GlobalEvent::remove(); }, [](const std::string& type) { GlobalEvent::remove(type); },
            [](const std::string& type, H handler) { GlobalEvent::remove(type, handler); });
        d.StaticFunction(
            "dispatch", "calls a type's handlers now with the arguments",
            [](const std::string& type, engine::Value args) { GlobalEvent::dispatch(type, ArgsOf(args)); });
        d.StaticFunction("dispatchAsync", "queues a delivery for the next updateEvent",
                         [](const std::string& type, engine::Value args) {
                             GlobalEvent::dispatchAsync(type, ArgsOf(args));
                         });
        d.StaticFunction("hasEvent", "a type has handlers",
                         [](const std::string& type) { return GlobalEvent::hasEvent(type); });
        d.StaticFunction("updateEvent", "delivers the queued events", [] { GlobalEvent::updateEvent(); });
        d.StaticFunction("AddLuaEvent", "adds a script handler for a name",
                         [](const std::string& name, H handler) { GlobalEvent::AddLuaEvent(name, handler); });
        d.StaticFunction(
            "RemoveLuaEvent", "removes a script handler of a name",
            [](const std::string& name, H handler) { GlobalEvent::RemoveLuaEvent(name, handler); });
        d.StaticFunction("DispatchLuaEvent", "calls a name's script handlers with the arguments",
                         [](const std::string& name, engine::Value args) {
                             GlobalEvent::DispatchLuaEvent(name, ArgsOf(args));
                         });
    }
};

}  // namespace GameLogic
