#pragma once
// The configuration document kept in the data directory: a JSON object queried and edited by
// dotted keys ("net.ip"). Lookups give only string values; edits never create keys.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameLogic {

class MConfig {
public:
    // Keeps the decoded text only when it is a JSON object; otherwise info is null.
    explicit MConfig(std::string_view json);

    // The JSON encoding of info ("null" when info is null).
    std::string ToJson() const;
    // The string at the dotted key; nullopt when a part is missing, a middle part is not an
    // object, or the last value is not a string.
    std::optional<std::string> GetInfo(std::string_view key) const;
    // Replaces the value at the dotted key by the string, only when every part exists.
    void SetInfo(std::string_view key, std::string value);
    // Removes the last part of the dotted key from its object, only when every part exists.
    void RemoveInfo(std::string_view key);

    bool hasInfo() const { return info.IsObject(); }

    engine::Value info;  // a JSON object, or null

private:
    // The object holding the last part of `key` and that part; null when the walk fails.
    engine::ValueObject* ParentOf(std::string_view key, std::string& lastPart);
};

}  // namespace GameLogic
