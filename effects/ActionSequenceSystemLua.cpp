// Lua binding of ActionSequenceSystem's static calls.
#include "effects/ActionSequenceSystem.h"

#include "effects/EffectsBindingsLua.h"
#include "effects/ScriptFunctions.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Scripts reach sequences through static calls, while StopSequenceByID and Count work on a system
// object such as the one Instance returns.
void RegisterActionSequenceSystemBindings(lua::State& state) {
    using Obj = std::shared_ptr<engine::Object>;
    // GetSequence is bound in two forms under one name, one without arguments and one taking an
    // object; Count narrows the list's size to int for the script.
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<ActionSequenceSystem, engine::Behaviour>("ActionSequenceSystem")
        .AddStaticProperty("Instance", [] { return ActionSequenceSystem::Instance(); })
        .AddStaticFunction(
            "GetSequence", [] { return ActionSequenceSystem::GetSequence(); },
            [](Obj id) { return ActionSequenceSystem::GetSequence(id); })
        .AddStaticFunction("Sequence", [] { return ActionSequenceSystem::Sequence(); })
        .AddStaticFunction("Delayer", [](float delay, engine::CallablePtr fn) {
            // The script callable is moved into an adapter, because Delayer takes a native action.
            return ActionSequenceSystem::Delayer(delay, ScriptAction(std::move(fn)));
        })
        // The action gets the repeat count (0, 1, 2, ...).
        .AddStaticFunction("Looper", [](float interval, int loopTime, bool isActionAtStart, engine::CallablePtr fn) {
            // The interval, loop count and start flag pass through unchanged; only the callable is
            // adapted.
            return ActionSequenceSystem::Looper(interval, loopTime, isActionAtStart, ScriptCountedAction(std::move(fn)));
        })
        .AddStaticFunction("SetStopSequenceID", [](Obj id) { ActionSequenceSystem::SetStopSequenceID(id); })
        .AddMethod("StopSequenceByID", [](ActionSequenceSystem& s, Obj id) { s.StopSequenceByID(id); })
        .AddProperty("Count", [](const ActionSequenceSystem& s) { return static_cast<int>(s.listSequence.size()); })
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
