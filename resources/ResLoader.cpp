/*
 * Answers name lookups from the path table and reads that table out of the configuration bundle. A
 * read opens the bundle, hands its data asset to the table's own parser and unloads the bundle
 * before returning. The stages share one error string, so a failure in any of them ends in the
 * same log line.
 */
#include "resources/ResLoader.h"

#include "app/AppConst.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Debug.h"
#include "resources/PathHelper.h"
#include "resources/ResConfig.h"

namespace ResMgr {

std::string ResLoader::GetPath(const std::string& resName) { return ResPathConfig->GetABName(resName); }

// An empty result can stand for "unknown" because reading a table refuses empty bundle names.
bool ResLoader::HaveAsset(const std::string& name) { return !ResPathConfig->GetABName(name).empty(); }

namespace {

std::shared_ptr<ResourcePathConfig> ReadTableFrom(engine::AssetBundle& bundle, std::string* error) {
    auto asset = bundle.LoadAsset<engine::DataAsset>(ResourcePathConfig::ASSET_NAME);
    if (!asset) {
        *error = std::string("it holds no data asset \"") + ResourcePathConfig::ASSET_NAME + "\"";
        return nullptr;
    }
    return ResourcePathConfig::FromJsonValue(asset->json(), error);
}

}  // namespace

std::shared_ptr<ResourcePathConfig> ResLoader::ReadResourcePathConfig() {
    const std::string fullPath = PathHelper::GetFullPath(ResourcePathConfig::ConfigBundleFileName());
    std::string error;
    std::shared_ptr<ResourcePathConfig> table;
    if (auto bundle = engine::AssetBundle::LoadFromFile(fullPath, 0, GameLogic::AppConst::EncyptBytesLength)) {
        table = ReadTableFrom(*bundle, &error);
        // Only the table's plain data is kept; the bundle and what was read from it go now.
        bundle->Unload(true);
    } else {
        error = "the bundle could not be opened";
    }
    if (!table) {
        engine::Debug::LogError("ResLoader: no resource path table in " + fullPath + ": " + error +
                                "; every resource reads as absent");
        // A fresh empty table replaces null, so GetPath and HaveAsset can use the table without a
        // null check.
        return std::make_shared<ResourcePathConfig>();
    }
    return table;
}

}  // namespace ResMgr
