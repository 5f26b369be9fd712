/*
 * Converts lists of animation steps to and from the engine's generic Value. Read looks up each key
 * of a step in a table of field readers, which check the type and fill the ChangeTween; Write
 * produces the same keys in the forms those readers accept. A new field therefore needs an entry
 * in both places, since Read refuses keys it does not know.
 */
#include "ui/ChangeTweenValue.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/engine/GameObject.h"

namespace {

using engine::Value;

bool ReadVector(const Value& v, engine::Vector3& out) {
    const auto& a = v.AsArray();
    if (!v.IsArray() || a.size() != 3) return false;
    for (const Value& n : a)
        if (!n.IsNumber()) return false;
    // Reached only after all three elements proved to be numbers, so out is never left half
    // filled.
    out = {static_cast<float>(a[0].AsDouble()), static_cast<float>(a[1].AsDouble()), static_cast<float>(a[2].AsDouble())};
    return true;
}

bool ReadFloat(const Value& v, float& out) {
    if (!v.IsNumber()) return false;
    out = static_cast<float>(v.AsDouble());
    return true;
}

// A whole number in [0, count).
template <class E>
bool ReadEnum(const Value& v, int count, E& out) {
    if (!v.IsNumber()) return false;
    const double d = v.AsDouble();
    // Checked before the cast, because converting a double outside int's range is undefined. 2.5,
    // -1 and NaN are refused, and so is count itself: with a count of 9, 8 is the last value
    // accepted.
    if (d != std::floor(d) || d < 0 || d >= count) return false;
    out = static_cast<E>(static_cast<int>(d));
    return true;
}

using FieldReader = std::function<bool(const Value&, ChangeTween&)>;

// Built once, on first use. The 9 and 2 given to ReadEnum match the enumerators of ChangeType and
// SequeueType; a new enumerator is refused by Read until its number is raised.
const std::map<std::string, FieldReader, std::less<>>& Readers() {
    static const std::map<std::string, FieldReader, std::less<>> readers = {
        {"initV3", [](const Value& v, ChangeTween& s) { return ReadVector(v, s.initV3); }},
        {"initFloat", [](const Value& v, ChangeTween& s) { return ReadFloat(v, s.initFloat); }},
        {"isInit", [](const Value& v, ChangeTween& s) { s.isInit = v.AsBool(); return v.IsBool(); }},
        {"changeV3", [](const Value& v, ChangeTween& s) { return ReadVector(v, s.changeV3); }},
        {"changeFloat", [](const Value& v, ChangeTween& s) { return ReadFloat(v, s.changeFloat); }},
        {"duration", [](const Value& v, ChangeTween& s) { return ReadFloat(v, s.duration); }},
        {"delay", [](const Value& v, ChangeTween& s) { return ReadFloat(v, s.delay); }},
        {"curveType", [](const Value& v, ChangeTween& s) { return ReadEnum(v, tween::kEasingCount, s.curveType); }},
        {"changeType", [](const Value& v, ChangeTween& s) { return ReadEnum(v, 9, s.changeType); }},
        {"sequeueType", [](const Value& v, ChangeTween& s) { return ReadEnum(v, 2, s.sequeueType); }},
        {"loop",
         [](const Value& v, ChangeTween& s) {
             // The field is written before the type is known to fit. That does no harm, as a false
             // result makes Read drop the whole step.
             s.loop = static_cast<int>(v.AsInt());
             return v.IsNumber();
         }},
        {"loopType", [](const Value& v, ChangeTween& s) { return ReadEnum(v, 3, s.loopType); }},
        {"targetObj",
         [](const Value& v, ChangeTween& s) {
             // Null is valid and leaves the target empty, which stands for the panel itself. A
             // reference that does not yield a GameObject is an error.
             if (v.IsNull()) return true;
             s.targetObj = v.AsRef().As<engine::GameObject>();
             return s.targetObj != nullptr;
         }},
    };
    return readers;
}

// Every float fits a double exactly, so ReadVector gets the same values back.
Value VectorValue(engine::Vector3 v) {
    return Value(engine::ValueArray{Value(static_cast<double>(v.x)), Value(static_cast<double>(v.y)),
                                    Value(static_cast<double>(v.z))});
}

}  // namespace

// All or nothing: on failure steps keeps its old content, and where, if given, names the first
// problem, such as "[2].duration". An empty array is valid and empties steps.
bool ChangeTweenValue::Read(const Value& value, std::vector<ChangeTween>& steps, std::string* where) {
    if (!value.IsArray()) {
        if (where) *where = "an array of steps is required";
        return false;
    }
    std::vector<ChangeTween> read;
    for (size_t i = 0; i < value.AsArray().size(); ++i) {
        const Value& item = value.AsArray()[i];
        const std::string at = "[" + std::to_string(i) + "]";
        if (!item.IsObject()) {
            if (where) *where = at + ": a step is an object";
            return false;
        }
        // Starts from the struct's defaults, so keys missing from the object are not errors: a
        // step without "isInit" has it true.
        ChangeTween step;
        for (const auto& [key, field] : item.AsObject()) {
            // An unknown key and a value of the wrong kind are reported alike, so a misspelled
            // name is not silently ignored.
            auto reader = Readers().find(key);
            if (reader == Readers().end() || !reader->second(field, step)) {
                if (where) *where = at + "." + key;
                return false;
            }
        }
        read.push_back(std::move(step));
    }
    // Replaces the caller's list only after every step was read.
    steps = std::move(read);
    return true;
}

// Writes every field, including those at their defaults, so the result does not depend on what the
// defaults are when it is read back.
Value ChangeTweenValue::Write(const std::vector<ChangeTween>& steps) {
    engine::ValueArray out;
    for (const ChangeTween& s : steps) {
        engine::ValueObject o;
        o.Set("initV3", VectorValue(s.initV3));
        o.Set("initFloat", Value(static_cast<double>(s.initFloat)));
        o.Set("isInit", Value(s.isInit));
        o.Set("changeV3", VectorValue(s.changeV3));
        o.Set("changeFloat", Value(static_cast<double>(s.changeFloat)));
        o.Set("duration", Value(static_cast<double>(s.duration)));
        o.Set("delay", Value(static_cast<double>(s.delay)));
        // Enums go out as their numbers, the form ReadEnum expects. Renumbering enumerators would
        // change the meaning of values already written.
        o.Set("curveType", Value(static_cast<int>(s.curveType)));
        o.Set("changeType", Value(static_cast<int>(s.changeType)));
        o.Set("sequeueType", Value(static_cast<int>(s.sequeueType)));
        o.Set("loop", Value(s.loop));
        o.Set("loopType", Value(static_cast<int>(s.loopType)));
        // A copy animates the same target object as its original.
        o.Set("targetObj", s.targetObj ? Value::FromObject(s.targetObj) : Value());
        out.emplace_back(std::move(o));
    }
    return Value(std::move(out));
}
