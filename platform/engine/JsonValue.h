#pragma once
// JSON documents as engine Values, for content that scripts and components read (prefab
// field values, data assets), and Values as JSON for reports of live state. Objects keep
// their member order. Main thread for values holding scene objects, else any thread.

#include <nlohmann/json.hpp>

#include "platform/engine/Value.h"

namespace engine {

class JsonValue {
public:
    // Converts `json` into `out`. False when it nests deeper than JsonNesting::MAX_CONTENT_DEPTH
    // below `depth` (the conversion recurses); `out` is then incomplete.
    static bool ToValue(const nlohmann::ordered_json& json, Value& out, size_t depth = 0);
    // A Value as JSON: numbers made from floats as their shortest float text (0.92, not
    // 0.920000017), bytes as {"bytes": length}, a function as "function", a scene object as
    // {"object": name}, another reference as {"object": null}; nesting deeper than
    // JsonNesting::MAX_CONTENT_DEPTH is cut off as null.
    static nlohmann::ordered_json ToJson(const Value& value, size_t depth = 0);
};

}  // namespace engine
