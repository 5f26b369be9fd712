/*
 * Decodes the packaged record into info_, from which Get answers; a repeated Initialize replaces
 * the old record even when the file can't be read.
 */
#include "diagnostics/PackagedVersionFields.h"

#include "app/MiniJSON.h"
#include "app/Util.h"

namespace GameLogic {

void PackagedVersionFields::Initialize() {
    auto text = Util::LoadStreamingText(VERSION_FILE, true);
    info_ = text ? ::MiniJSON::jsonDecode(*text) : engine::Value();
}

std::string PackagedVersionFields::Get(const std::string& key) const {
    const engine::Value& value = info_[key];
    return value.IsString() ? value.AsString() : std::string();
}

}  // namespace GameLogic
