#pragma once
// The process-wide event bus with a static interface; created on first use, never replaced,
// and it outlives restarts of the Lua state (handlers of a closed state stay registered but
// do nothing when called). Main thread only.

#include <memory>
#include <string>

#include "app/GameEvent.h"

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
};

}  // namespace GameLogic
