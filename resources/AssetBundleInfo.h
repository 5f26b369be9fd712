#pragma once
// One bundle of the path table: its file name (lower case, with the bundle extension) and the
// file names of the bundles that must be loaded before it. A plain value; any thread may copy it.

#include <string>
#include <utility>
#include <vector>

namespace ResMgr {

struct AssetBundleInfo {
    std::string assetBundleName;
    std::vector<std::string> dependences;

    AssetBundleInfo() = default;
    AssetBundleInfo(std::string assetBundleName, std::vector<std::string> dependences)
        : assetBundleName(std::move(assetBundleName)), dependences(std::move(dependences)) {}

    bool operator==(const AssetBundleInfo&) const = default;
};

}  // namespace ResMgr
