/*
 * Wraps a container in a Value for MiniJSON to encode, and filters decoded values by their
 * top-level type.
 */
#include "app/MiniJsonExtensions.h"

#include "app/MiniJSON.h"

std::optional<std::string> MiniJsonExtensions::toJson(const engine::ValueObject& table) {
    return MiniJSON::jsonEncode(engine::Value(table));
}

std::optional<std::string> MiniJsonExtensions::toJson(const engine::ValueArray& list) {
    return MiniJSON::jsonEncode(engine::Value(list));
}

engine::Value MiniJsonExtensions::arrayListFromJson(std::string_view json) {
    engine::Value value = MiniJSON::jsonDecode(json);
    // Null does not prove a syntax error: "{}" decodes, is dropped here, and
    // MiniJSON::lastDecodeSuccessful() still returns true.
    return value.IsArray() ? value : engine::Value();
}

engine::Value MiniJsonExtensions::hashtableFromJson(std::string_view json) {
    engine::Value value = MiniJSON::jsonDecode(json);
    return value.IsObject() ? value : engine::Value();
}
