#pragma once
// Turns a bundle entry (its name and bytes) into an engine asset, chosen by the entry's
// extension: ".prefab" a Prefab, ".asset" a DataAsset, ".spriteatlas" a SpriteAtlas, anything
// else a TextAsset. Later asset kinds (textures, audio clips) register their own extension.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace engine {

class AssetFactory {
public:
    // Builds the asset called `name` from `bytes`; null (with a message in *error) when the
    // bytes are not a valid asset of that kind.
    using Maker = std::function<std::shared_ptr<Object>(std::string name, std::string bytes, std::string* error)>;

    // Binds an extension (with its dot, compared case-insensitively, e.g. ".png") to a maker,
    // replacing any earlier binding. An empty maker removes the binding.
    static void Register(std::string extension, Maker maker);
    // The asset for a bundle entry: named after the entry's file name without extension.
    // Null and an error message when the maker refuses the bytes.
    static std::shared_ptr<Object> Create(std::string_view entryName, std::string bytes, std::string* error);

    // "a/b/Hero.prefab" -> "Hero"; "a/b/.hidden" -> ".hidden".
    static std::string AssetNameOf(std::string_view entryName);
    // "a/b/Hero.Prefab" -> ".prefab"; empty when there is none.
    static std::string ExtensionOf(std::string_view entryName);
};

}  // namespace engine
