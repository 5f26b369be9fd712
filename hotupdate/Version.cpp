/*
 * Holds a record as decoded JSON; MiniJSON converts it both ways, and lookups accept string
 * members only.
 */
#include "hotupdate/Version.h"

#include "app/MiniJSON.h"

namespace GameLogic {

Version::Version(std::string_view json) {
    engine::Value decoded = MiniJSON::jsonDecode(json);
    if (decoded.IsObject()) info = std::move(decoded);
}

std::string Version::ToJson() const { return MiniJSON::jsonEncode(info).value_or("null"); }

std::optional<std::string> Version::GetInfo(std::string_view key) const {
    if (!info.IsObject()) return std::nullopt;
    const engine::Value* value = info.AsObject().Find(key);
    if (!value || !value->IsString()) return std::nullopt;
    return value->AsString();
}

void Version::SetInfo(const std::string& key, std::string value) { info.MutableObject().Set(key, std::move(value)); }

void Version::RemoveInfo(std::string_view key) {
    // SetInfo relies on MutableObject turning null into an object; the check keeps a removal from
    // doing that to a record without values.
    if (info.IsObject()) info.MutableObject().Remove(key);
}

}  // namespace GameLogic
