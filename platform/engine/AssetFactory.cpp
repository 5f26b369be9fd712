/*
 * Create takes the asset name and the lower-cased extension from the entry's file name, looks the
 * extension up in one process-wide table and runs the maker found there, or MakeText when there is
 * none. Register edits the same table, so the built-in bindings can be replaced too, and an
 * extension whose binding was removed yields text assets again.
 */
#include "platform/engine/AssetFactory.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/engine/DataAsset.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/TextUtil.h"


namespace engine {

namespace {

std::shared_ptr<Object> MakeText(std::string name, std::string bytes, std::string*) {
    return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
}

std::shared_ptr<Object> MakeData(std::string name, std::string bytes, std::string* error) {
    return DataAsset::Parse(std::move(name), std::move(bytes), error);
}

std::shared_ptr<Object> MakePrefab(std::string name, std::string bytes, std::string* error) {
    return Prefab::Parse(std::move(name), bytes, error);
}

std::shared_ptr<Object> MakeSpriteAtlas(std::string name, std::string bytes, std::string* error) {
    return SpriteAtlas::Parse(std::move(name), bytes, error);
}

// The function-local static is filled on first use, so Register works even when called during
// another file's static initialisation.
std::unordered_map<std::string, AssetFactory::Maker>& Makers() {
    static std::unordered_map<std::string, AssetFactory::Maker> makers = [] {
        std::unordered_map<std::string, AssetFactory::Maker> m;
        m[".asset"] = MakeData;
        m[".prefab"] = MakePrefab;
        m[".spriteatlas"] = MakeSpriteAtlas;
        return m;
    }();
    return makers;
}

}  // namespace

void AssetFactory::Register(std::string extension, Maker maker) {
    // Stored in lower case because ExtensionOf returns lower case. A non-empty key without its
    // leading dot would never be found.
    auto key = AsciiLower(extension);
    if (maker) {
        Makers()[key] = std::move(maker);
    } else {
        Makers().erase(key);
    }
}

std::string AssetFactory::AssetNameOf(std::string_view entryName) {
    auto slash = entryName.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
    auto dot = file.find_last_of('.');
    // Only the last dot of the file name splits it, so "a/Hero.v2.prefab" is named "Hero.v2"; dots
    // in directory names do not count.
    if (dot == std::string_view::npos || dot == 0) return std::string(file);
    return std::string(file.substr(0, dot));
}

std::string AssetFactory::ExtensionOf(std::string_view entryName) {
    auto slash = entryName.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
    auto dot = file.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return AsciiLower(file.substr(dot));
}

std::shared_ptr<Object> AssetFactory::Create(std::string_view entryName, std::string bytes, std::string* error) {
    std::string name = AssetNameOf(entryName);
    auto it = Makers().find(ExtensionOf(entryName));
    std::string reason;
    auto asset = it != Makers().end() ? it->second(name, std::move(bytes), &reason)
                                      : MakeText(name, std::move(bytes), &reason);
    // A maker may return null without giving a reason; the message then names the entry. On
    // success *error is left untouched.
    if (!asset && error) *error = reason.empty() ? "cannot read asset " + std::string(entryName) : reason;
    return asset;
}

}  // namespace engine
