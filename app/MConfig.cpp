/*
 * Holds a decoded JSON object and reads or edits its entries by dotted keys such as "a.b".
 * SplitAtDots cuts the key, GetInfo follows the parts down to a string, and ParentOf finds the
 * object that holds the last part for SetInfo and RemoveInfo. When info is not an object, lookups
 * find nothing and edits change nothing.
 */
#include "app/MConfig.h"

#include <vector>

#include "app/MiniJSON.h"

namespace GameLogic {
namespace {

// Gives at least one part, and keeps empty ones: "a.b" gives a and b, "a..b" gives three parts
// with an empty middle, and an empty key gives one empty part.
std::vector<std::string> SplitAtDots(std::string_view key) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        parts.emplace_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

MConfig::MConfig(std::string_view json) {
    engine::Value decoded = MiniJSON::jsonDecode(json);
    if (decoded.IsObject()) info = std::move(decoded);
}

std::string MConfig::ToJson() const { return MiniJSON::jsonEncode(info).value_or("null"); }

std::optional<std::string> MConfig::GetInfo(std::string_view key) const {
    if (!info.IsObject()) return std::nullopt;
    const std::vector<std::string> parts = SplitAtDots(key);
    const engine::ValueObject* current = &info.AsObject();
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::Value* value = current->Find(parts[i]);
        if (!value) return std::nullopt;
        if (i + 1 == parts.size()) {
            // Only strings are returned; a number, a bool or a nested object at the end of the
            // path gives nullopt.
            if (value->IsString()) return value->AsString();
            return std::nullopt;
        }
        if (!value->IsObject()) return std::nullopt;
        current = &value->AsObject();
    }
    return std::nullopt;
}

engine::ValueObject* MConfig::ParentOf(std::string_view key, std::string& lastPart) {
    if (!info.IsObject()) return nullptr;
    const std::vector<std::string> parts = SplitAtDots(key);
    engine::ValueObject* current = &info.MutableObject();
    for (size_t i = 0; i < parts.size(); ++i) {
        engine::Value* value = current->Find(parts[i]);
        // The last part must exist as well. With {"a":{"b":"x"}}, "a.b" returns the inner object
        // and sets lastPart to b, while "a.c" returns null.
        if (!value) return nullptr;
        if (i + 1 == parts.size()) {
            lastPart = parts[i];
            return current;
        }
        if (!value->IsObject()) return nullptr;
        current = &value->MutableObject();
    }
    return nullptr;
}

void MConfig::SetInfo(std::string_view key, std::string value) {
    std::string last;
    // Because ParentOf needs an existing entry, this replaces values but never creates keys. An
    // entry of any type, even a whole nested object, becomes the given string.
    if (engine::ValueObject* parent = ParentOf(key, last)) parent->Set(last, engine::Value(std::move(value)));
}

void MConfig::RemoveInfo(std::string_view key) {
    std::string last;
    if (engine::ValueObject* parent = ParentOf(key, last)) parent->Remove(last);
}

}  // namespace GameLogic
