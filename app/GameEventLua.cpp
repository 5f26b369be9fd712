// Lua bindings of GameEvent: scripts create buses with GameEvent.New(). Handlers are script
// functions called with one table, the argument array; arguments are passed as one table.
#include "app/AppBindingsLua.h"
#include "app/GameEvent.h"
#include "app/LuaArgs.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

void RegisterGameEventBindings(lua::State& state) {
    using H = GameEventHandler;
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<GameEvent>("GameEvent")
        .AddConstructor<>()
        .AddMethod(
            "AddEvent", [](GameEvent& e, const std::string& type, H handler) { e.AddEvent(type, handler, false); },
            [](GameEvent& e, const std::string& type, H handler, bool isUseOnce) { e.AddEvent(type, handler, isUseOnce); })
        // RemoveEvent(), RemoveEvent(type), RemoveEvent(type, handler): chosen by how many
        // arguments were passed, so an explicit nil handler removes nothing.
        .AddMethod(
            "RemoveEvent", [](GameEvent& e) { e.RemoveEvent(); },
            [](GameEvent& e, const std::string& type) { e.RemoveEvent(type); },
            [](GameEvent& e, const std::string& type, H handler) { e.RemoveEvent(type, handler); })
        .AddMethod("DispatchEvent", [](GameEvent& e, const std::string& type,
                                       engine::Value args) { e.DispatchEvent(type, ArgsOf(args)); })
        .AddMethod("DispatchAsyncEvent", [](GameEvent& e, const std::string& type,
                                            engine::Value args) { e.DispatchAsyncEvent(type, ArgsOf(args)); })
        .AddMethod("HasEvent", &GameEvent::HasEvent)
        .AddMethod("UpdateEvent", &GameEvent::UpdateEvent)
        .AddMethod("Dispose", &GameEvent::Dispose)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
