#pragma once
// Base of the resource loaders: loads assets by logical name through the path table it holds.
// The one concrete loader is the runtime loader; this base only owns the table and reads it
// from the configuration bundle. Main thread only.

#include <functional>
#include <type_traits>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "resources/ResourcePathConfig.h"

namespace ResMgr {

class ResLoader {
public:
    using AssetPtr = std::shared_ptr<engine::Object>;
    // Accepts the asset types a request asks for (the engine bundle's type filter).
    using AssetFilter = std::function<bool(const engine::Object&)>;
    using AssetCallback = std::function<void(const std::string& name, AssetPtr asset)>;

    virtual ~ResLoader() = default;

    // The table; never null. Empty until Init has read one.
    std::shared_ptr<ResourcePathConfig> ResPathConfig = std::make_shared<ResourcePathConfig>();

    virtual void Init() = 0;
    // Bundle file name of a resource ("" when unknown).
    virtual std::string GetPath(const std::string& resName);
    // One handle per call; null when the resource is unknown, failed or not of the asked type.
    virtual AssetPtr LoadAssetOfType(const std::string& name, const AssetFilter& accepts) = 0;
    // The callback runs once on the main thread, with null on failure or a type mismatch.
    virtual void LoadAssetAsyncOfType(const std::string& name, AssetFilter accepts, AssetCallback callback) = 0;
    virtual bool HaveAsset(const std::string& name);
    virtual void UnLoadAsset(const std::string& name) = 0;
    virtual void ClearFailedMap() = 0;
    virtual void UnLoadUnUseAsset() = 0;
    virtual void UnLoadAll() = 0;
    virtual void Update() {}

    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAssetOfType(name, IsA<T>()));
    }
    template <class T>
    void LoadAssetAsync(const std::string& name, std::function<void(const std::string&, std::shared_ptr<T>)> callback) {
        LoadAssetAsyncOfType(name, IsA<T>(), [callback = std::move(callback)](const std::string& n, AssetPtr asset) {
            if (callback) callback(n, std::dynamic_pointer_cast<T>(asset));
        });
    }

    template <class T>
    static AssetFilter IsA() {
        // Every object is an engine::Object; a cast-and-compare would trip -Wnonnull-compare.
        if constexpr (std::is_same_v<T, engine::Object>) {
            return [](const engine::Object&) { return true; };
        } else {
            return [](const engine::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        }
    }

    // Reads the table from the configuration bundle: its data-directory copy if present, else
    // the packaged one, opened past the bundle prefix and closed again at once. Never null: on
    // a missing or corrupt bundle or table it logs one error and returns an empty table, so
    // every name reads as absent.
    static std::shared_ptr<ResourcePathConfig> ReadResourcePathConfig();
};

}  // namespace ResMgr
