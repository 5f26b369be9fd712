#pragma once
// Helpers the app/ bindings share for the framework's "object[]" arguments, which scripts
// pass either as one sequence table or as separate values. Main thread only.

#include "platform/engine/Value.h"

namespace GameLogic {

// A sequence table gives its elements, nil gives none, anything else is one argument (an
// empty table, which crosses as an empty object, gives none).
inline engine::ValueArray ArgsOf(const engine::Value& args) {
    if (args.IsNull()) return {};
    if (args.IsArray()) return args.AsArray();
    if (args.IsObject() && args.AsObject().Empty()) return {};
    return {args};
}

// Separate values up to the last non-nil one.
inline engine::ValueArray TrimmedArgs(std::initializer_list<engine::Value> values) {
    engine::ValueArray out(values);
    while (!out.empty() && out.back().IsNull()) out.pop_back();
    return out;
}

// The framework's "object[]" parameters spread over separate values: the values up to the
// last non-nil one, or the elements of a single sequence table.
inline engine::ValueArray SpreadArgs(std::initializer_list<engine::Value> values) {
    engine::ValueArray out = TrimmedArgs(values);
    if (out.size() == 1 && out[0].IsArray()) return out[0].AsArray();
    return out;
}

}  // namespace GameLogic

#include <memory>

namespace GameLogic {

// A plain singleton (which lives for the process) as the shared pointer the binder carries;
// the no-op deleter leaves ownership with the singleton.
template <class T>
std::shared_ptr<T> Shared(T* singleton) {
    return std::shared_ptr<T>(singleton, [](T*) {});
}

}  // namespace GameLogic
