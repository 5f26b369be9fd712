/*
 * Wraps script callables as C++ functions. A null callable gives an empty function; validity is
 * checked again at each call.
 */
#include "effects/ScriptFunctions.h"

namespace Corvane {

namespace {

bool Callable(const engine::CallablePtr& fn) { return fn && fn->IsValid(); }

}  // namespace

std::function<void()> ScriptAction(engine::CallablePtr fn) {
    if (!fn) return nullptr;
    return [fn] {
        if (Callable(fn)) fn->Call({});
    };
}

std::function<void(int)> ScriptCountedAction(engine::CallablePtr fn) {
    if (!fn) return nullptr;
    return [fn](int cycles) {
        if (Callable(fn)) fn->Call({engine::Value(cycles)});
    };
}

std::function<bool()> ScriptCondition(engine::CallablePtr fn) {
    if (!fn) return nullptr;
    return [fn] {
        // A callable that is no longer valid counts as a met condition.
        if (!Callable(fn)) return true;
        const engine::Value result = fn->Call({});
        // Non-boolean results other than null are true, even 0.
        return result.IsBool() ? result.AsBool() : !result.IsNull();
    };
}

}  // namespace Corvane
