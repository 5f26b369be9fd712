/*
 * Keeps the resource table in two forms: ordered lists that are stored as JSON, and hash maps
 * derived from them that answer lookups. Reading runs from FromJson through FromJsonValue to
 * TableReader, and OnAfterDeserialize builds the maps once the checks have passed. Lookups index
 * the name lists without a bounds check and rely on the ranges proved while reading. Init fills
 * just the lists, so a table made that way finds nothing until OnAfterDeserialize has run.
 */
#include "resources/ResourcePathConfig.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "resources/ResConfig.h"

namespace ResMgr {

using Json = nlohmann::ordered_json;

const std::vector<std::string> ResourcePathConfig::EmptyStrArray;

std::string ResourcePathConfig::ConfigBundleFileName() {
    std::string name = CONFIG_BUNDLE;
    // The stem becomes "lzma/resconfigs". The unsigned char parameter matters because std::tolower
    // is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + ResConfig::ABExtName;
}

std::string ResourcePathConfig::GetABName(const std::string& resName) const {
    auto it = resPathInfoMap.find(resName);
    if (it == resPathInfoMap.end()) return {};
    // The index needs no check here because ReadIndex accepted it against this list. Shortening or
    // reordering resAbNameList afterwards would break that.
    return resAbNameList[static_cast<size_t>(it->second.resAbNameIndex)] + ResConfig::ABExtName;
}

std::string ResourcePathConfig::GetPath(const std::string& resName) const {
    auto it = resPathInfoMap.find(resName);
    if (it == resPathInfoMap.end()) return {};
    const ResPathInfo& info = it->second;
    // No dot is inserted, so the extension must carry its own: folder "Assets/UI", name "Main" and
    // extension ".prefab" give "Assets/UI/Main.prefab".
    return resPathList[static_cast<size_t>(info.resPathIndex)] + "/" + info.resName + info.extension;
}

// The result refers into the map or to the shared empty list, so no copy is made. A reference into
// the map ends when OnAfterDeserialize replaces it. The argument is compared with the stored
// assetBundleName as it is; no extension is added or removed.
const std::vector<std::string>& ResourcePathConfig::GetAllDependencies(const std::string& assetBundleName) const {
    auto it = dependences.find(assetBundleName);
    return it == dependences.end() ? EmptyStrArray : it->second.dependences;
}

// The pair order becomes the stored order. The pair keys are dropped, so the name inside each
// value is the one that gets stored and looked up.
void ResourcePathConfig::Init(std::vector<std::string> resList, std::vector<std::string> abNames,
                              const OrderedMap<ResPathInfo>& resInfos,
                              const OrderedMap<AssetBundleInfo>& bundleInfos) {
    resPathList = std::move(resList);
    resAbNameList = std::move(abNames);
    resInfoList.clear();
    for (const auto& [name, info] : resInfos) resInfoList.push_back(info);
    assetBundleList.clear();
    for (const auto& [name, info] : bundleInfos) assetBundleList.push_back(info);
}

void ResourcePathConfig::OnAfterDeserialize() {
    // Fresh maps, so a re-read table never keeps entries of the previous one.
    std::unordered_map<std::string, ResPathInfo> infos;
    // With duplicate names the last entry would win; tables that came through TableReader have
    // none.
    for (const ResPathInfo& info : resInfoList) infos[info.resName] = info;
    std::unordered_map<std::string, AssetBundleInfo> bundles;
    for (const AssetBundleInfo& info : assetBundleList) bundles[info.assetBundleName] = info;
    // Both maps are finished before either member is replaced, so an exception while copying
    // leaves the previous lookups intact.
    resPathInfoMap = std::move(infos);
    dependences = std::move(bundles);
}

Json ResourcePathConfig::ToJsonValue() const {
    Json infos = Json::array();
    for (const ResPathInfo& info : resInfoList) {
        // A braced list in which each element is a pair starting with a string becomes a JSON
        // object, not an array.
        infos.push_back(Json{{"resName", info.resName},
                             {"extension", info.extension},
                             {"resPathIndex", info.resPathIndex},
                             {"resAbNameIndex", info.resAbNameIndex}});
    }
    Json bundles = Json::array();
    for (const AssetBundleInfo& info : assetBundleList) {
        bundles.push_back(Json{{"assetBundleName", info.assetBundleName}, {"dependences", info.dependences}});
    }
    // Json is the ordered variant, so keys are written in the order they are assigned here. Moving
    // these lines changes the stored text.
    Json root = Json::object();
    root["resPathList"] = resPathList;
    root["resAbNameList"] = resAbNameList;
    root["resInfoList"] = std::move(infos);
    root["assetBundleList"] = std::move(bundles);
    return root;
}

// Indents by one tab per level. The dump throws if a string is not valid UTF-8.
std::string ResourcePathConfig::ToJson() const { return ToJsonValue().dump(1, '\t'); }

bool ResourcePathConfig::IsSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // The loop below splits at '/' alone, so "a\..\b" would pass as one harmless-looking component
    // if backslashes were let through.
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // Visits the components in turn. For "ui/../x" the parts are "ui" and then "..", which ends
    // the check. For "a/b" the last part sets start to 4, past the size of 3, and the loop stops.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string_view part(name.data() + start, slash - start);
        // The empty case catches doubled slashes: in "a//b" the second part starts and ends at
        // position 2.
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

namespace {

// Reading fails with the first fault found; each check names where it looked.
struct TableReader {
    std::string error;

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Appends to out, which must start empty: stored indices count from the first entry of the
    // list.
    bool ReadStrings(const Json& root, const char* key, std::vector<std::string>& out) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_array()) return Fail(std::string("missing list \"") + key + "\"");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            if (!item.is_string()) return Fail(std::string(key) + "[" + std::to_string(i) + "] is not a string");
            out.push_back(item.get<std::string>());
        }
        return true;
    }

    bool ReadIndex(const Json& item, const char* key, size_t limit, const std::string& where, int32_t& out) {
        auto it = item.find(key);
        // A number written as 3.0 is a float to the parser and is refused, even though its value
        // is whole.
        if (it == item.end() || !it->is_number_integer()) return Fail(where + "." + key + " is not an integer");
        const int64_t value = it->get<int64_t>();
        // With a limit of 5, the values 0 to 4 pass and 5 fails; an empty list refuses every
        // index. An unsigned number above the int64 maximum turns negative in the conversion and
        // is refused too.
        if (value < 0 || static_cast<uint64_t>(value) >= limit) {
            return Fail(where + "." + key + " = " + std::to_string(value) + " is out of range (list has " +
                        std::to_string(limit) + " entries)");
        }
        out = static_cast<int32_t>(value);
        return true;
    }

    // Records no message itself; the caller knows the entry's position and reports it. On false,
    // out is unchanged.
    static bool ReadString(const Json& item, const char* key, std::string& out) {
        auto it = item.find(key);
        if (it == item.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    }

    // Needs resPathList and resAbNameList to be filled already, because their sizes are the limits
    // for the two indices.
    bool ReadInfos(const Json& root, ResourcePathConfig& table) {
        auto it = root.find("resInfoList");
        if (it == root.end() || !it->is_array()) return Fail("missing list \"resInfoList\"");
        std::unordered_set<std::string> seen;
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            const std::string where = "resInfoList[" + std::to_string(i) + "]";
            if (!item.is_object()) return Fail(where + " is not an object");
            ResPathInfo info;
            if (!ReadString(item, "resName", info.resName)) return Fail(where + ".resName is not a string");
            if (!ReadString(item, "extension", info.extension)) return Fail(where + ".extension is not a string");
            if (!ReadIndex(item, "resPathIndex", table.resPathList.size(), where, info.resPathIndex)) return false;
            if (!ReadIndex(item, "resAbNameIndex", table.resAbNameList.size(), where, info.resAbNameIndex)) {
                return false;
            }
            // The set takes a copy of the name, so info can still be moved into the list
            // afterwards. Duplicates are refused here because the map would silently keep just one
            // of them.
            if (!seen.insert(info.resName).second) return Fail(where + ": duplicate resName \"" + info.resName + "\"");
            table.resInfoList.push_back(std::move(info));
        }
        return true;
    }

    bool ReadBundles(const Json& root, ResourcePathConfig& table) {
        auto it = root.find("assetBundleList");
        if (it == root.end() || !it->is_array()) return Fail("missing list \"assetBundleList\"");
        std::unordered_set<std::string> seen;
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            const std::string where = "assetBundleList[" + std::to_string(i) + "]";
            if (!item.is_object()) return Fail(where + " is not an object");
            AssetBundleInfo info;
            if (!ReadString(item, "assetBundleName", info.assetBundleName)) {
                return Fail(where + ".assetBundleName is not a string");
            }
            if (!ResourcePathConfig::IsSafeRelativeName(info.assetBundleName)) {
                return Fail(where + ": bundle name \"" + info.assetBundleName + "\" leaves the bundle folders");
            }
            auto deps = item.find("dependences");
            if (deps == item.end() || !deps->is_array()) return Fail(where + ".dependences is not a list");
            // An empty list is valid and means the bundle needs no other. A dependency does not
            // have to have its own entry in assetBundleList; GetAllDependencies gives the empty
            // list for such a name.
            for (const Json& dep : *deps) {
                if (!dep.is_string()) return Fail(where + ".dependences holds a non-string");
                std::string name = dep.get<std::string>();
                if (!ResourcePathConfig::IsSafeRelativeName(name)) {
                    return Fail(where + ": dependency \"" + name + "\" leaves the bundle folders");
                }
                info.dependences.push_back(std::move(name));
            }
            if (!seen.insert(info.assetBundleName).second) {
                return Fail(where + ": duplicate assetBundleName \"" + info.assetBundleName + "\"");
            }
            table.assetBundleList.push_back(std::move(info));
        }
        return true;
    }

    // Checking the shared list once covers the resources too, since they refer to bundles by index
    // into it.
    bool CheckBundleNames(const ResourcePathConfig& table) {
        for (size_t i = 0; i < table.resAbNameList.size(); ++i) {
            if (!ResourcePathConfig::IsSafeRelativeName(table.resAbNameList[i])) {
                return Fail("resAbNameList[" + std::to_string(i) + "] = \"" + table.resAbNameList[i] +
                            "\" leaves the bundle folders");
            }
        }
        return true;
    }

    bool Read(const Json& root, ResourcePathConfig& table) {
        if (!root.is_object()) return Fail("the table is not a JSON object");
        // The order matters: both name lists come before ReadInfos, which measures indices against
        // them. The chain stops at the first failure and leaves the table partly filled.
        return ReadStrings(root, "resPathList", table.resPathList) &&
               ReadStrings(root, "resAbNameList", table.resAbNameList) && CheckBundleNames(table) &&
               ReadInfos(root, table) && ReadBundles(root, table);
    }
};

}  // namespace

// A partly filled table is dropped on failure, so callers get a complete one or null. On success
// *error is not touched, and error itself may be null.
std::shared_ptr<ResourcePathConfig> ResourcePathConfig::FromJsonValue(const Json& json, std::string* error) {
    TableReader reader;
    auto table = std::make_shared<ResourcePathConfig>();
    if (!reader.Read(json, *table)) {
        if (error) *error = std::move(reader.error);
        return nullptr;
    }
    table->OnAfterDeserialize();
    return table;
}

std::shared_ptr<ResourcePathConfig> ResourcePathConfig::FromJson(const std::string& text, std::string* error) {
    // With exceptions off, a syntax error gives a discarded value instead of a throw. The text
    // "null" is valid JSON, so it passes here and is refused later for not being an object.
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        if (error) *error = "the table is not valid JSON";
        return nullptr;
    }
    return FromJsonValue(json, error);
}

}  // namespace ResMgr
