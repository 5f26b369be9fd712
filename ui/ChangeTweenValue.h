#pragma once
// A panel's step list as a plain value: what a prefab's "tweenSequeue" field holds and what an
// object copy carries over. Each step is an object of the step's fields by name; vectors are
// [x, y, z]; enumerations are their numbers. Main thread only (a step's target is a scene object).

#include <string>
#include <vector>

#include "platform/engine/ContentValue.h"
#include "platform/engine/Value.h"
#include "ui/ChangeTween.h"

class ChangeTweenValue {
public:
    // False, with the faulty place in *where (as "[1].changeType"), when the value is not an
    // array of such objects: an unknown field, a value of the wrong kind or an enumeration
    // number outside its range. `steps` is left alone then.
    static bool Read(const engine::Value& value, std::vector<ChangeTween>& steps, std::string* where);
    static engine::Value Write(const std::vector<ChangeTween>& steps);
};

namespace engine {
// A step list crosses as the array Read takes; the failure names the field and the place.
template <>
struct ContentValue<std::vector<ChangeTween>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "list of ChangeTween"; }
    static bool From(const Value& v, std::vector<ChangeTween>& out, std::string* why) {
        std::string where;
        if (ChangeTweenValue::Read(v, out, &where)) return true;
        *why = "PlayFlyAnim.tweenSequeue: " + where;
        return false;
    }
    static Value To(const std::vector<ChangeTween>& steps) { return ChangeTweenValue::Write(steps); }
};
}  // namespace engine
