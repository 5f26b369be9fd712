#pragma once
// The logical-name-to-bundle table: which bundle holds each resource and which bundles each
// bundle needs first. Produced by `marlin publish` and shipped as the "ResourcePathConfig" data
// asset of the configuration bundle; read once by the runtime loader. Pure data and lookups.
// Main thread only (the table itself is immutable after reading and may be shared read-only).

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "resources/AssetBundleInfo.h"
#include "resources/ResPathInfo.h"

namespace ResMgr {

class ResourcePathConfig {
public:
    // Insertion-ordered name -> value pairs handed over by the package-build side.
    template <class V>
    using OrderedMap = std::vector<std::pair<std::string, V>>;

    // Asset name of the table inside the configuration bundle.
    static constexpr const char* ASSET_NAME = "ResourcePathConfig";
    // The bundle holding the table, before lower-casing and the extension are applied.
    static constexpr const char* CONFIG_BUNDLE = "LZMA/ResConfigs";
    // File name of the configuration bundle relative to the bundle folders.
    static std::string ConfigBundleFileName();

    // Returned for bundles without an entry; the same object every time. Never modify it.
    static const std::vector<std::string> EmptyStrArray;

    // Stored fields, in stored order.
    std::vector<std::string> resPathList;
    std::vector<std::string> resAbNameList;
    std::vector<ResPathInfo> resInfoList;
    std::vector<AssetBundleInfo> assetBundleList;

    // Built after reading; never stored.
    std::unordered_map<std::string, ResPathInfo> resPathInfoMap;
    std::unordered_map<std::string, AssetBundleInfo> dependences;

    // Bundle file name of a resource (as stored, plus the extension); "" when unknown.
    std::string GetABName(const std::string& resName) const;
    // Source path of a resource: folder + "/" + name + extension; "" when unknown.
    std::string GetPath(const std::string& resName) const;
    // Exact (case-sensitive) lookup; EmptyStrArray for a bundle without an entry.
    const std::vector<std::string>& GetAllDependencies(const std::string& assetBundleName) const;

    // Package-build side: fills the stored fields; the maps are left alone.
    void Init(std::vector<std::string> resList, std::vector<std::string> abNames,
              const OrderedMap<ResPathInfo>& resInfos, const OrderedMap<AssetBundleInfo>& dependences);

    // Builds the two maps from the stored lists (called once the stored fields were read).
    void OnAfterDeserialize();
    // Nothing to prepare before writing; kept so both directions read alike.
    void OnBeforeSerialize() {}

    // The stored form: {"resPathList", "resAbNameList", "resInfoList", "assetBundleList"} in
    // that order. Deterministic for equal tables.
    std::string ToJson() const;
    nlohmann::ordered_json ToJsonValue() const;

    // Reads and checks a stored table (types, indices in range, unique names, bundle names that
    // stay inside the bundle folders). Returns null and sets *error on any fault; the result has
    // its maps built.
    static std::shared_ptr<ResourcePathConfig> FromJson(const std::string& text, std::string* error);
    static std::shared_ptr<ResourcePathConfig> FromJsonValue(const nlohmann::ordered_json& json, std::string* error);

    // True when `name` is a relative path without "." or ".." components or empty segments.
    static bool IsSafeRelativeName(const std::string& name);
};

}  // namespace ResMgr
