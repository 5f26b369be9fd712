#pragma once
// Script functions as the effects' native callbacks. A function whose script state has closed
// is inert: actions do nothing and conditions count as met, so nothing waits on a dead state.
// Main thread only.

#include <functional>

#include "platform/engine/Value.h"

namespace Corvane {

std::function<void()> ScriptAction(engine::CallablePtr fn);
// The repeat count is passed as the one argument.
std::function<void(int)> ScriptCountedAction(engine::CallablePtr fn);
// A script result of true (or any value other than false and nil) meets the condition.
std::function<bool()> ScriptCondition(engine::CallablePtr fn);

// A script function as a completion callback, kept inside the std::function so scripts can
// read it back.
struct ScriptCompletion {
    engine::CallablePtr fn;
    void operator()() const {
        if (fn && fn->IsValid()) fn->Call({});
    }
};

}  // namespace Corvane
