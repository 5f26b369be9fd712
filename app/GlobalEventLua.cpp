// Lua bindings of GlobalEvent: the static interface on the process-wide bus.
#include "app/AppBindingsLua.h"
#include "app/GlobalEvent.h"
#include "app/LuaArgs.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Exposes the bus to scripts through small lambdas. They are needed because add and remove have
// defaults or overloads: a function pointer carries no default arguments, and the name of an
// overloaded function does not say which version is meant. inst hands out the shared pointer, so a
// script holds a counted reference to the bus.
void RegisterGlobalEventBindings(lua::State& state) {
    using H = GameEventHandler;
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<GlobalEvent, GameEvent>("GlobalEvent")
        .AddStaticProperty("inst", [] { return GlobalEvent::Shared(); })
        .AddStaticFunction(
            "add", [](const std::string& type, H handler) { GlobalEvent::add(type, handler, false); },
            [](const std::string& type, H handler, bool isUseOnce) { GlobalEvent::add(type, handler, isUseOnce); })
        // remove(), remove(type), remove(type, handler): chosen by how many arguments were
        // passed, so an explicit nil handler removes nothing and remove(nil) clears nothing.
        .AddStaticFunction(
            "remove", [] { GlobalEvent::remove(); }, [](const std::string& type) { GlobalEvent::remove(type); },
            [](const std::string& type, H handler) { GlobalEvent::remove(type, handler); })
        .AddStaticFunction("dispatch",
                           [](const std::string& type, engine::Value args) { GlobalEvent::dispatch(type, ArgsOf(args)); })
        .AddStaticFunction("dispatchAsync", [](const std::string& type,
                                               engine::Value args) { GlobalEvent::dispatchAsync(type, ArgsOf(args)); })
        .AddStaticFunction("hasEvent", [](const std::string& type) { return GlobalEvent::hasEvent(type); })
        .AddStaticFunction("updateEvent", [] { GlobalEvent::updateEvent(); })
        .AddStaticFunction("AddLuaEvent", [](const std::string& name, H handler) { GlobalEvent::AddLuaEvent(name, handler); })
        .AddStaticFunction("RemoveLuaEvent",
                           [](const std::string& name, H handler) { GlobalEvent::RemoveLuaEvent(name, handler); })
        .AddStaticFunction("DispatchLuaEvent", [](const std::string& name, engine::Value args) {
            // ArgsOf opens a sequence table into separate arguments, here as in dispatch and
            // dispatchAsync. {1, 2} reaches the handlers as two arguments, 5 as one and nil as
            // none. To deliver a sequence table as a single argument, a script has to wrap it:
            // {{1, 2}} arrives as one argument holding the inner table.
            GlobalEvent::DispatchLuaEvent(name, ArgsOf(args));
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
