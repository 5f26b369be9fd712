#pragma once
// A version record: one JSON object of string values (resource version, package version, the
// resource server's address...). A text that is not a JSON object gives a record without
// values (info null). Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameLogic {

class Version {
public:
    // Decodes `json`; anything but a JSON object leaves `info` null.
    explicit Version(std::string_view json);

    // The decoded object, or null.
    engine::Value info;

    bool HasInfo() const { return info.IsObject(); }
    // The JSON text of info ("null" for a record without values).
    std::string ToJson() const;
    // The value when present and a string; otherwise (and without info) nullopt.
    std::optional<std::string> GetInfo(std::string_view key) const;
    // Sets or replaces; a record without values becomes an object holding just this key.
    void SetInfo(const std::string& key, std::string value);
    void RemoveInfo(std::string_view key);
};

}  // namespace GameLogic
