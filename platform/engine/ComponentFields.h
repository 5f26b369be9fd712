#pragma once
// Field helpers for component types registered by name: a member read from and written to a
// prefab's value with the type check every such field repeats. Main thread only, like the
// registry.
//
//   auto wind = ComponentRegistry::Register<Wind>("Wind");
//   FloatField(wind, "duration", &Wind::duration);

#include "platform/engine/ComponentRegistry.h"

namespace engine {

// A float member: numbers only.
template <class T>
void FloatField(ComponentRegistry::Builder<T>& builder, const char* name, float T::*member) {
    builder.Field(
        name,
        [member](T& c, const Value& v) {
            if (!v.IsNumber()) return false;
            c.*member = static_cast<float>(v.AsDouble());
            return true;
        },
        [member](const T& c) { return Value(c.*member); });
}

// A bool member: true or false only.
template <class T>
void BoolField(ComponentRegistry::Builder<T>& builder, const char* name, bool T::*member) {
    builder.Field(
        name,
        [member](T& c, const Value& v) {
            if (!v.IsBool()) return false;
            c.*member = v.AsBool();
            return true;
        },
        [member](const T& c) { return Value(c.*member); });
}

}  // namespace engine
