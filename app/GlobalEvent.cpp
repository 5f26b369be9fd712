/*
 * Gives the process one shared event bus behind static functions. Each static call fetches the
 * instance through inst() and forwards to the matching inherited GameEvent method, so all callers
 * see the same handlers. The Lua-named variants go through the same static functions, and only
 * AddLuaEvent adds a check of its own.
 */
#include "app/GlobalEvent.h"

#include "app/Util.h"

namespace GameLogic {

const std::shared_ptr<GlobalEvent>& GlobalEvent::Shared() {
    // Lives for the process, past static teardown, so late dispatches stay safe.
    static auto* _inst = new std::shared_ptr<GlobalEvent>(new GlobalEvent());
    // The heap-held shared pointer is never deleted, so its own reference stays and scripts that
    // drop theirs cannot destroy the bus.
    return *_inst;
}

GlobalEvent& GlobalEvent::inst() { return *Shared(); }

void GlobalEvent::add(const std::string& type, const GameEventHandler& handler, bool isUseOnce) {
    inst().AddEvent(type, handler, isUseOnce);
}
void GlobalEvent::remove(const std::string& type, const GameEventHandler& handler) { inst().RemoveEvent(type, handler); }
void GlobalEvent::remove(const std::string& type) { inst().RemoveEvent(type); }
void GlobalEvent::remove() { inst().RemoveEvent(); }
void GlobalEvent::dispatch(const std::string& type, const engine::ValueArray& args) { inst().DispatchEvent(type, args); }
void GlobalEvent::dispatchAsync(const std::string& type, const engine::ValueArray& args) {
    inst().DispatchAsyncEvent(type, args);
}
bool GlobalEvent::hasEvent(const std::string& type) { return inst().HasEvent(type); }
void GlobalEvent::updateEvent() { inst().UpdateEvent(); }

void GlobalEvent::AddLuaEvent(const std::string& eName, const GameEventHandler& handler) {
    if (!handler) {
        Util::LogError("AddLuaEvent Failed! Invalid Handler");
        return;
    }
    // Passing false for isUseOnce registers the handler as a lasting one, so the script has to
    // remove it with RemoveLuaEvent.
    add(eName, handler, false);
}
void GlobalEvent::RemoveLuaEvent(const std::string& eName, const GameEventHandler& handler) { remove(eName, handler); }
void GlobalEvent::DispatchLuaEvent(const std::string& eName, const engine::ValueArray& args) { dispatch(eName, args); }

}  // namespace GameLogic
