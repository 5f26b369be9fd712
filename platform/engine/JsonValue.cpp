/*
 * Turns parsed JSON into engine Values and Values back into JSON, with one recursive walk for each
 * direction. Both walks carry a depth that grows by one per array or object and is checked against
 * JsonNesting::MAX_CONTENT_DEPTH before a container is entered, which bounds the recursion. They
 * differ at the limit: ToValue gives up and passes false up through every level, while ToJson puts
 * null in place of the deep container and carries on. The two are not inverses, because bytes,
 * functions and references become short descriptions that ToValue would read back as plain objects
 * or strings.
 */
#include "platform/engine/JsonValue.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/JsonNesting.h"

namespace engine {

// Starting from depth 0, 128 nested arrays convert (depths 0 to 127) and a 129th is refused; a
// scalar inside the 128th is still accepted. A container is built in a local and moved to `out`
// only once all its items have converted.
bool JsonValue::ToValue(const nlohmann::ordered_json& j, Value& out, size_t depth) {
    using Type = nlohmann::ordered_json::value_t;
    switch (j.type()) {
        case Type::boolean: out = Value(j.get<bool>()); return true;
        case Type::number_integer: out = Value(j.get<int64_t>()); return true;
        case Type::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            // Value's integer is signed, so anything above INT64_MAX becomes a double and may be
            // rounded: 18446744073709551615 turns into 18446744073709551616.0, while 5 stays the
            // integer 5.
            out = u > static_cast<uint64_t>(INT64_MAX) ? Value(static_cast<double>(u)) : Value(static_cast<int64_t>(u));
            return true;
        }
        case Type::number_float: out = Value(j.get<double>()); return true;
        case Type::string: out = Value(j.get<std::string>()); return true;
        case Type::array: {
            if (depth >= JsonNesting::MAX_CONTENT_DEPTH) return false;
            ValueArray arr;
            for (const auto& item : j) {
                // The item is converted straight into its new slot; `arr` does not grow again
                // until the call returns, so the reference stays valid.
                if (!ToValue(item, arr.emplace_back(), depth + 1)) return false;
            }
            out = Value(std::move(arr));
            return true;
        }
        case Type::object: {
            if (depth >= JsonNesting::MAX_CONTENT_DEPTH) return false;
            ValueObject obj;
            for (const auto& [key, item] : j.items()) {
                Value member;
                if (!ToValue(item, member, depth + 1)) return false;
                obj.Set(key, std::move(member));
            }
            out = Value(std::move(obj));
            return true;
        }
        // JSON null lands here, as do the library's binary and discarded types: all give a null
        // Value and count as success.
        default: out = Value(); return true;
    }
}

namespace {

// The double nearest the float's shortest text, so the JSON shows the number as written.
double ShortestOfFloat(double d) {
    char text[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float.
    // 0.92f widened to double is about 0.9200000167; its text is "0.92", which from_chars then
    // reads as the double 0.92.
    auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<float>(d));
    double shortest = d;
    if (ec == std::errc()) std::from_chars(text, end, shortest);
    return shortest;
}

// A reference that is not a GameObject gives a null `object`, so the key is present either way.
nlohmann::ordered_json RefToJson(const ObjectRef& ref) {
    auto object = ref.As<GameObject>();
    return {{"object", object ? nlohmann::ordered_json(object->name()) : nlohmann::ordered_json()}};
}

}  // namespace

nlohmann::ordered_json JsonValue::ToJson(const Value& v, size_t depth) {
    using Json = nlohmann::ordered_json;
    switch (v.type()) {
        case Value::Type::Null: return Json();
        case Value::Type::Bool: return v.AsBool();
        case Value::Type::Int: return v.AsInt();
        case Value::Type::Double: return v.IsSingle() ? ShortestOfFloat(v.AsDouble()) : v.AsDouble();
        case Value::Type::String: return v.AsString();
        case Value::Type::Bytes: return {{"bytes", v.AsBytesOrString().size()}};
        case Value::Type::Function: return "function";
        case Value::Type::Ref: return RefToJson(v.AsRef());
        case Value::Type::Array: {
            if (depth >= JsonNesting::MAX_CONTENT_DEPTH) return Json();
            // Made explicitly as an array so that an empty one is written as [] and not as null;
            // the object case below does the same for {}.
            Json out = Json::array();
            for (const Value& item : v.AsArray()) out.push_back(ToJson(item, depth + 1));
            return out;
        }
        case Value::Type::Object: {
            if (depth >= JsonNesting::MAX_CONTENT_DEPTH) return Json();
            Json out = Json::object();
            for (const auto& [key, item] : v.AsObject()) out[key] = ToJson(item, depth + 1);
            return out;
        }
    }
    return Json();
}

}  // namespace engine
