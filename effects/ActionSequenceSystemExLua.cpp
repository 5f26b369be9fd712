// Lua binding of ActionSequenceSystemEx: sequences bound to a scene object or component.
#include "effects/ActionSequenceSystemEx.h"

#include "effects/EffectsBindingsLua.h"
#include "effects/ScriptFunctions.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// All calls are static, so scripts need no instance; the object passed first goes on as the id the
// sequence is bound to, and only StopSequence returns nothing.
void RegisterActionSequenceSystemExBindings(lua::State& state) {
    using Obj = std::shared_ptr<engine::Object>;
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<ActionSequenceSystemEx>("ActionSequenceSystemEx")
        .AddStaticFunction("Sequence", [](Obj id) { return ActionSequenceSystemEx::Sequence(id); })
        .AddStaticFunction("StopSequence", [](Obj id) { ActionSequenceSystemEx::StopSequence(id); })
        .AddStaticFunction("Delayer", [](Obj id, float delay, engine::CallablePtr fn) {
            // Delayer takes a native action, so the script callable is wrapped first; fn is a
            // by-value parameter and can be moved from.
            return ActionSequenceSystemEx::Delayer(id, delay, ScriptAction(std::move(fn)));
        })
        .AddStaticFunction("Looper", [](Obj id, float interval, int loopTime, bool isActionAtStart,
                                        engine::CallablePtr fn) {
            // The counted wrapper, unlike Delayer's, because the looper hands its repeat count to
            // the action.
            return ActionSequenceSystemEx::Looper(id, interval, loopTime, isActionAtStart,
                                                  ScriptCountedAction(std::move(fn)));
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
