#pragma once
// A stored list of strings: the "InitResConfig" asset names the resources preloaded for the
// whole game. Stored as the data asset {"Configs": [names...]}. A plain value; any thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace GameCore {

class StringArrayConfig {
public:
    std::string name;
    std::vector<std::string> Configs;

    // Null (and *error set, when given) unless the asset is an object whose "Configs" is an
    // array of strings.
    static std::shared_ptr<StringArrayConfig> FromDataAsset(const engine::DataAsset& asset, std::string* error);
};

}  // namespace GameCore
