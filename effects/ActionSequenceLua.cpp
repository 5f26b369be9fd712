// Lua binding of ActionSequence: the builder calls return the sequence, so they chain.
#include "effects/ActionSequence.h"

#include "effects/EffectsBindingsLua.h"
#include "effects/ScriptFunctions.h"
#include "platform/lua/Binder.h"

namespace Corvane {

namespace {

using Seq = std::shared_ptr<ActionSequence>;

}  // namespace

// Exposes sequences to scripts. The builder lambdas take the shared pointer and return the same
// one, which keeps the sequence alive along a chain; Stop and Restart return nothing and so end
// it. Loop without an argument passes -1 and repeats endlessly. Start without an object leaves the
// sequence unbound. The loopTime property works on the stored number of repeats, not on the
// argument of Loop: after Loop(3) it reads 2, and assigning 3 allows three repeats after the first
// run, four runs in all. The position and time fields can be read but not written from scripts.
void RegisterActionSequenceBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<ActionSequence>("ActionSequence")
        .AddMethod("Interval", [](Seq s, float interval) { s->Interval(interval); return s; })
        // Scripts get the repeat count as the action's argument; one without parameters ignores it.
        .AddMethod("Action", [](Seq s, engine::CallablePtr fn) { s->Action(ScriptCountedAction(std::move(fn))); return s; })
        .AddMethod("Condition", [](Seq s, engine::CallablePtr fn) { s->Condition(ScriptCondition(std::move(fn))); return s; })
        .AddMethod("Loop", [](Seq s, std::optional<int> loopTime) { s->Loop(loopTime.value_or(-1)); return s; })
        .AddMethod(
            "Start", [](Seq s) { s->Start(); return s; },
            [](Seq s, std::shared_ptr<engine::Object> id) { s->Start(id); return s; })
        .AddMethod("Stop", [](ActionSequence& s) { s.Stop(); })
        .AddMethod("Restart", [](ActionSequence& s) { s.Restart(); })
        .AddProperty("id", [](const ActionSequence& s) { return s.id(); })
        .AddProperty("loopTime", [](const ActionSequence& s) { return s.loopTime(); },
                     [](ActionSequence& s, int v) { s.set_loopTime(v); })
        .AddProperty("cycles", [](const ActionSequence& s) { return s.cycles(); })
        .AddProperty("isFinshed", [](const ActionSequence& s) { return s.isFinshed(); })
        .AddReadOnlyField("isWithoutID", &ActionSequence::isWithoutID)
        .AddReadOnlyField("curNodeIndex", &ActionSequence::curNodeIndex)
        .AddReadOnlyField("timeAxis", &ActionSequence::timeAxis)
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
