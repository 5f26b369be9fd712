/*
 * Maps a C++ member type to its Value form at compile time, one template specialisation per type
 * or family of types. Each supported type offers the same set: a readable type name, From, which
 * checks a Value and stores it, and To, which builds one. From returns false with the expected
 * form in *why and leaves the target unchanged, so callers must pass a real string for `why`.
 * Lists and pointers build on the conversion of what they hold, so its checks and messages carry
 * through. kReference marks the types that cross as a game object and not as data.
 */
#pragma once
// How a member's C++ type crosses as a Value, the form prefabs, the object dump and the API
// reference use: numbers, true/false, text, [x, y(, z)] vectors, [r, g, b(, a)] colours,
// [x, y, width, height] rectangles, curves as [[time, value(, inSlope, outSlope)], ...], lists
// of any of these, and references to other objects (a prefab writes them as the object's path;
// here they arrive as the object itself). Enumerations are handled by the describer, which
// knows their value names. A type without a specialisation here does not cross as a value.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

// The unnamed second parameter exists for the partial specialisations below, which use enable_if_t
// there to claim a whole family of types, such as all integers.
template <class T, class = void>
struct ContentValue {
    // kReference is absent here, so for an unsupported element type the list specialisation drops
    // out by substitution failure, and the list counts as unsupported too instead of failing to
    // compile.
    static constexpr bool kSupported = false;
};

namespace content_value {
// Reads a list of `least` to `most` finite numbers into `out`, which needs room for `most` floats.
// On failure *why becomes `what` followed by " expected".
bool Numbers(const Value& v, size_t least, size_t most, float* out, std::string* why, const char* what);
// Null is accepted and gives a null object, so a reference can be cleared; any other value must
// refer to a live GameObject.
bool ObjectOf(const Value& v, std::shared_ptr<GameObject>& out, std::string* why);
}  // namespace content_value

template <>
struct ContentValue<bool> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "bool"; }
    static bool From(const Value& v, bool& out, std::string* why) {
        if (!v.IsBool()) return (*why = "true or false expected", false);
        out = v.AsBool();
        return true;
    }
    static Value To(bool v) { return Value(v); }
};

template <class T>
struct ContentValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return std::is_unsigned_v<T> ? "uint" : "int"; }
    static bool From(const Value& v, T& out, std::string* why) {
        if (!v.IsNumber()) return (*why = "a whole number expected", false);
        const double d = v.AsDouble();
        // A double is fine if it has no fraction: 3.0 passes and 3.5 does not. NaN fails here as
        // well, because it compares unequal to itself, while an infinity passes and is caught by
        // the range check.
        if (v.IsDouble() && d != std::floor(d)) return (*why = "a whole number expected", false);
        // The range is tested before the cast, because converting an out-of-range double to an
        // integer is undefined. For uint8_t the limits are 0 and 255, so 300 is refused instead of
        // wrapping to 44.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) || d > static_cast<double>(std::numeric_limits<T>::max()))
            return (*why = "a number between " + std::to_string(std::numeric_limits<T>::min()) + " and " +
                           std::to_string(std::numeric_limits<T>::max()) + " expected",
                    false);
        // An integer Value is read as an integer, since a trip through double would lose low bits
        // above 2^53.
        out = v.IsInt() ? static_cast<T>(v.AsInt()) : static_cast<T>(d);
        return true;
    }
    static Value To(T v) { return Value(static_cast<int64_t>(v)); }
};

template <class T>
struct ContentValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "float"; }
    static bool From(const Value& v, T& out, std::string* why) {
        // Infinities and NaN are refused with the same message as a non-number, so they cannot
        // reach a float member from content.
        if (!v.IsNumber() || !std::isfinite(v.AsDouble())) return (*why = "a number expected", false);
        out = static_cast<T>(v.AsDouble());
        return true;
    }
    // A double member also leaves as a float, so it is written with float precision.
    static Value To(T v) { return Value(static_cast<float>(v)); }
};

template <>
struct ContentValue<std::string> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "string"; }
    static bool From(const Value& v, std::string& out, std::string* why) {
        if (!v.IsString()) return (*why = "a string expected", false);
        out = v.AsString();
        return true;
    }
    static Value To(const std::string& v) { return Value(v); }
};

template <>
struct ContentValue<Vector2> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "Vector2"; }
    static bool From(const Value& v, Vector2& out, std::string* why) {
        // Numbers writes into this scratch array, so a list that fails at its second item does not
        // leave a half-changed vector in `out`.
        float p[2] = {0, 0};
        if (!content_value::Numbers(v, 2, 2, p, why, "[x, y]")) return false;
        out = Vector2(p[0], p[1]);
        return true;
    }
    static Value To(Vector2 v) { return Value(ValueArray{Value(v.x), Value(v.y)}); }
};

template <>
struct ContentValue<Vector3> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "Vector3"; }
    static bool From(const Value& v, Vector3& out, std::string* why) {
        // The zeros are the defaults for what the list omits: [1, 2] gives (1, 2, 0).
        float p[3] = {0, 0, 0};
        if (!content_value::Numbers(v, 2, 3, p, why, "[x, y] or [x, y, z]")) return false;
        out = Vector3(p[0], p[1], p[2]);
        return true;
    }
    // Writes three numbers even when z is 0, so a vector read from [1, 2] comes back as [1, 2, 0].
    static Value To(Vector3 v) { return Value(ValueArray{Value(v.x), Value(v.y), Value(v.z)}); }
};

template <>
struct ContentValue<Color> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "Color"; }
    static bool From(const Value& v, Color& out, std::string* why) {
        // Alpha starts at 1, so a colour given without it is opaque: [1, 0, 0] gives (1, 0, 0, 1).
        float p[4] = {0, 0, 0, 1};
        if (!content_value::Numbers(v, 3, 4, p, why, "[r, g, b] or [r, g, b, a]")) return false;
        out = Color(p[0], p[1], p[2], p[3]);
        return true;
    }
    static Value To(Color c) { return Value(ValueArray{Value(c.r), Value(c.g), Value(c.b), Value(c.a)}); }
};

template <>
struct ContentValue<Rect> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "Rect"; }
    static bool From(const Value& v, Rect& out, std::string* why) {
        float p[4] = {0, 0, 0, 0};
        // Least and most are both 4: a rectangle has no optional parts, and the zeros above never
        // stand in for a missing one.
        if (!content_value::Numbers(v, 4, 4, p, why, "[x, y, width, height]")) return false;
        out = Rect(p[0], p[1], p[2], p[3]);
        return true;
    }
    static Value To(Rect r) { return Value(ValueArray{Value(r.x), Value(r.y), Value(r.width), Value(r.height)}); }
};

template <>
struct ContentValue<AnimationCurve> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "AnimationCurve"; }
    // A list of keys, each with two to four numbers; omitted slopes are 0. To writes all four for
    // each key.
    static bool From(const Value& v, AnimationCurve& out, std::string* why);
    static Value To(const AnimationCurve& curve);
};

// A curve held by pointer (shared with scripts) crosses as the curve; null as null.
template <>
struct ContentValue<std::shared_ptr<AnimationCurve>> {
    // Not a reference despite the pointer: the curve's keys cross, and From makes a new curve. A
    // member set from another's value therefore gets its own curve and does not share later edits.
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "AnimationCurve"; }
    static bool From(const Value& v, std::shared_ptr<AnimationCurve>& out, std::string* why) {
        if (v.IsNull()) return (out = nullptr, true);
        AnimationCurve curve;
        if (!ContentValue<AnimationCurve>::From(v, curve, why)) return false;
        out = std::make_shared<AnimationCurve>(std::move(curve));
        return true;
    }
    static Value To(const std::shared_ptr<AnimationCurve>& curve) {
        return curve ? ContentValue<AnimationCurve>::To(*curve) : Value();
    }
};

// Element types must be plain data, so a list of object or component references is not supported.
// Lists nest, as a list of a supported type is itself supported: a vector of float vectors is
// named "list of list of float".
template <class T>
struct ContentValue<std::vector<T>, std::enable_if_t<ContentValue<T>::kSupported && !ContentValue<T>::kReference>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "list of " + ContentValue<T>::TypeName(); }
    static bool From(const Value& v, std::vector<T>& out, std::string* why) {
        if (!v.IsArray()) return (*why = "a list expected", false);
        // Collected aside and moved into `out` at the end, so one bad item leaves the old list in
        // place.
        std::vector<T> items;
        for (const auto& item : v.AsArray()) {
            T parsed{};
            // Items are counted from 1 in the message. For a list of ints, [5, "x"] fails with one
            // item stored, giving "item 2: a whole number expected"; nested lists prefix one
            // position per level.
            if (!ContentValue<T>::From(item, parsed, why)) return (*why = "item " + std::to_string(items.size() + 1) + ": " + *why, false);
            items.push_back(std::move(parsed));
        }
        out = std::move(items);
        return true;
    }
    static Value To(const std::vector<T>& items) {
        ValueArray a;
        for (const auto& item : items) a.push_back(ContentValue<T>::To(item));
        return Value(std::move(a));
    }
};

// References: a game object, or a component found on the named object.
template <>
struct ContentValue<std::shared_ptr<GameObject>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = true;
    static std::string TypeName() { return "GameObject"; }
    static bool From(const Value& v, std::shared_ptr<GameObject>& out, std::string* why) {
        return content_value::ObjectOf(v, out, why);
    }
    // A null pointer becomes a null Value, which From reads back as null.
    static Value To(const std::shared_ptr<GameObject>& go) { return go ? Value::FromObject(go) : Value(); }
};

// Declared apart from the templates so that they can name any component type from its type_info
// without knowing how the name is made.
std::string ComponentTypeName(const std::type_info& type);

template <class C>
struct ContentValue<std::shared_ptr<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = true;
    static std::string TypeName() { return ComponentTypeName(typeid(C)); }
    static bool From(const Value& v, std::shared_ptr<C>& out, std::string* why) {
        std::shared_ptr<GameObject> go;
        if (!content_value::ObjectOf(v, go, why)) return false;
        // Null clears the reference and counts as success. It has to be handled before the lookup
        // below, which needs an object.
        if (!go) return (out = nullptr, true);
        auto c = go->GetComponent<C>();
        // An object that lacks the component is an error, not a null reference, so a wrong path in
        // a prefab is reported with the object's name.
        if (!c) return (*why = "the object '" + go->name() + "' has no " + TypeName(), false);
        out = std::move(c);
        return true;
    }
    static Value To(const std::shared_ptr<C>& c) {
        // What crosses is the owning object, not the component, and From looks the component up
        // again by type. A component that has lost its owner has nothing to name, so it crosses as
        // null.
        return c && c->gameObject() ? Value::FromObject(c->gameObject()->SharedFromThis()) : Value();
    }
};

template <class C>
struct ContentValue<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = true;
    static std::string TypeName() { return ComponentTypeName(typeid(C)); }
    static bool From(const Value& v, C*& out, std::string* why) {
        std::shared_ptr<C> c;
        // Goes through the shared_ptr form, so both kinds of member accept the same values and
        // give the same messages.
        if (!ContentValue<std::shared_ptr<C>>::From(v, c, why)) return false;
        out = c.get();  // owned by its object, which the prefab's tree holds
        return true;
    }
    static Value To(const C* c) {
        return c && c->gameObject() ? Value::FromObject(c->gameObject()->SharedFromThis()) : Value();
    }
};

}  // namespace engine
