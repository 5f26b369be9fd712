/*
 * Reads a list of strings out of a JSON data asset, checking its shape step by step and returning
 * null with a reason at the first mismatch.
 */
#include "resources/StringArrayConfig.h"

namespace GameCore {

std::shared_ptr<StringArrayConfig> StringArrayConfig::FromDataAsset(const engine::DataAsset& asset, std::string* error) {
    auto fail = [error](const char* why) -> std::shared_ptr<StringArrayConfig> {
        if (error) *error = why;
        return nullptr;
    };
    const auto& json = asset.json();
    if (!json.is_object()) return fail("not a JSON object");
    auto configs = json.find("Configs");
    if (configs == json.end() || !configs->is_array()) return fail("\"Configs\" is not an array");
    auto result = std::make_shared<StringArrayConfig>();
    result->name = asset.name();
    for (const auto& item : *configs) {
        // One bad element rejects the whole list, so callers do not receive a partial one. An
        // empty array passes and gives an empty list.
        if (!item.is_string()) return fail("\"Configs\" holds a value that is not a string");
        result->Configs.push_back(item.get<std::string>());
    }
    return result;
}

}  // namespace GameCore
