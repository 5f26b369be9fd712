#pragma once
// A file list and its container. The list travels as a bundle file (UpdateConfigs::FILES) whose
// whole content, from byte 0 (no leading prefix, unlike the other bundles), is a ZIP archive
// with one data asset "game" (entry "game.asset"): the JSON object
//   {"version": "<text>", "files": [{"id": n, "fileName": "...", "crc": "...", "size": n}, ...]}
// The publisher writes it, the server copy and the packaged copy are read back with Load.
// Parsing is strict: a missing or mistyped member makes the whole list unreadable.
// Load is main thread only (it opens the bundle through the engine); the JSON functions are
// reentrant.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

class ResourceFiles {
public:
    static constexpr const char* ASSET_NAME = "game";
    static constexpr const char* ASSET_ENTRY = "game.asset";

    std::vector<ResourceFile> files;
    std::string version;  // not consulted by the update

    // The asset's JSON text (members in the order above, files in list order).
    std::string ToJson() const;
    // The list of an asset's JSON; nullopt with *error (naming the entry) when malformed.
    static std::optional<ResourceFiles> FromJson(const nlohmann::ordered_json& json, std::string* error);
    // Opens the container at `bundlePath` and reads its list; nullopt with *error when the
    // file is missing, not a readable archive, lacks the "game" asset or holds a malformed list.
    static std::optional<ResourceFiles> Load(const std::string& bundlePath, std::string* error);
};

}  // namespace ResUpdate
