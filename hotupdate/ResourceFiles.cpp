/*
 * Converts a file list to and from JSON and reads it out of its bundle. Load opens the bundle,
 * takes the asset's JSON and hands it to FromJson, which checks each entry through ReadEntry and
 * gives up at the first bad one. Error text is built on the way out: ReadEntry names the entry's
 * index, and Load puts the bundle path in front.
 */
#include "hotupdate/ResourceFiles.h"

#include <filesystem>
#include <limits>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/DataAsset.h"

namespace ResUpdate {

namespace {

using Json = nlohmann::ordered_json;

// May leave out partly filled on failure; FromJson then discards the whole list.
bool ReadEntry(const Json& item, size_t index, ResourceFile& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "files[" + std::to_string(index) + "]: " + why;
        return false;
    };
    if (!item.is_object()) return fail("not an object");
    auto id = item.find("id");
    auto name = item.find("fileName");
    auto crc = item.find("crc");
    auto size = item.find("size");
    if (id == item.end() || !id->is_number_integer()) return fail("\"id\" is not an integer");
    if (name == item.end() || !name->is_string()) return fail("\"fileName\" is not a string");
    if (crc == item.end() || !crc->is_string()) return fail("\"crc\" is not a string");
    if (size == item.end() || !size->is_number_integer()) return fail("\"size\" is not an integer");
    const int64_t idValue = id->get<int64_t>();
    if (idValue < std::numeric_limits<int32_t>::min() || idValue > std::numeric_limits<int32_t>::max())
        return fail("\"id\" is out of range");
    // Checked before the conversion, because an unsigned value above the int64_t maximum would not
    // fit and could come out negative.
    if (size->is_number_unsigned() && size->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return fail("\"size\" is out of range");
    out.id = static_cast<int32_t>(idValue);
    out.fileName = name->get<std::string>();
    out.crc = crc->get<std::string>();
    out.size = size->get<int64_t>();
    if (out.size < 0) return fail("\"size\" is negative");
    return true;
}

}  // namespace

std::string ResourceFiles::ToJson() const {
    Json json;
    json["version"] = version;
    json["files"] = Json::array();
    for (const ResourceFile& f : files)
        json["files"].push_back(Json{{"id", f.id}, {"fileName", f.fileName}, {"crc", f.crc}, {"size", f.size}});
    // Indents by one tab per level; the ordered JSON type keeps members in the order they were
    // added.
    return json.dump(1, '\t');
}

std::optional<ResourceFiles> ResourceFiles::FromJson(const Json& json, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = "the list is not a JSON object";
        return std::nullopt;
    }
    ResourceFiles list;
    auto version = json.find("version");
    // A missing version is accepted and leaves the text empty; one of another type fails the list.
    if (version != json.end()) {
        if (!version->is_string()) {
            if (error) *error = "\"version\" is not a string";
            return std::nullopt;
        }
        list.version = version->get<std::string>();
    }
    auto files = json.find("files");
    if (files == json.end() || !files->is_array()) {
        if (error) *error = "\"files\" is not an array";
        return std::nullopt;
    }
    // Sized up front so that each entry is parsed in place at its own index.
    list.files.resize(files->size());
    for (size_t i = 0; i < files->size(); ++i)
        if (!ReadEntry((*files)[i], i, list.files[i], error)) return std::nullopt;
    return list;
}

std::optional<ResourceFiles> ResourceFiles::Load(const std::string& bundlePath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ResourceFiles> {
        if (error) *error = bundlePath + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(bundlePath, ec)) return fail("no such file");
    auto bundle = engine::AssetBundle::LoadFromFile(bundlePath, 0, 0);
    if (!bundle) return fail("not a readable file-list bundle");
    std::shared_ptr<engine::DataAsset> asset;
    // The container is asked for the entry name with its extension, but the asset is loaded by its
    // bare name.
    if (bundle->Contains(ASSET_ENTRY)) asset = bundle->LoadAsset<engine::DataAsset>(ASSET_NAME);
    std::optional<ResourceFiles> list;
    std::string why;
    if (asset) list = FromJson(asset->json(), &why);
    // Unloaded only after FromJson has copied everything into list, and before the failure
    // returns, so each path closes the bundle. From here on asset is only tested for null.
    bundle->Unload(true);
    if (!asset) return fail(std::string("no \"") + ASSET_NAME + "\" asset");
    if (!list) return fail(why);
    return list;
}

}  // namespace ResUpdate
