#pragma once
// Short forms over MiniJSON for tables and lists. Any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

class MiniJsonExtensions {
public:
    static std::optional<std::string> toJson(const engine::ValueObject& table);
    static std::optional<std::string> toJson(const engine::ValueArray& list);
    // The decoded value when it is an array (resp. an object), else null.
    static engine::Value arrayListFromJson(std::string_view json);
    static engine::Value hashtableFromJson(std::string_view json);
};
