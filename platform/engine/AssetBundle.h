#pragma once
// An open asset bundle: a file whose bytes from a given offset on (past the 128-byte prefix of
// our bundle files) are a ZIP archive; every entry is one asset, named after its file name.
// The archive stays open while the bundle is loaded and entries are read on demand, so memory
// grows with the assets read, not with the bundle. Main thread only.
//
// A loaded bundle stays registered (GetAllLoadedAssetBundles) until Unload, even when the
// caller drops its pointer, as the engine keeps bundles until they are unloaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

class AssetBundle : public Object {
public:
    using TypeFilter = std::function<bool(const Object&)>;

    // Opens the bundle in `path` whose archive starts at byte `offset`. When `crc` is not 0 it
    // must equal the CRC-32 (the zlib/ZIP polynomial) of the bytes from `offset` to the end.
    // Null with an error log when the file is missing, corrupt, fails the CRC, or is already
    // loaded (the same file may be open once). The bundle is owned by the caller and the
    // registry until Unload.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint32_t crc = 0, uint64_t offset = 0);
    // The same over frames: the request finishes on a later frame, its assetBundle null on
    // failure. Needs AsyncOperation::AdvanceAll each frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path, uint32_t crc = 0,
                                                                       uint64_t offset = 0);
    // A bundle whose archive is `bytes` (a downloaded bundle). Null with an error log on failure.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, uint32_t crc = 0);

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    // Which entries are believed at all: a hostile archive declares a huge size that deflates
    // from almost nothing. Entries above maxEntryBytes, and entries above 1 MiB that expand
    // more than maxExpansionRatio times their stored size, are refused before any inflating.
    struct EntryLimits {
        uint64_t maxEntryBytes = 256ull << 20;
        uint64_t maxExpansionRatio = 256;
    };
    static EntryLimits entryLimits();
    static void SetEntryLimits(EntryLimits limits);

    ~AssetBundle() override;

    // The asset whose entry name equals `name`, or whose file name without extension equals
    // it ignoring case ("Hero" finds "prefabs/hero.prefab"). The same asset object is returned
    // every time. Null with an error log when missing, unreadable or unloaded; null (no log)
    // when `filter` rejects the asset.
    std::shared_ptr<Object> LoadAsset(std::string_view name, const TypeFilter& filter = {});
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, IsA<T>()));
    }
    // Reads the asset over frames; the request's asset is null when LoadAsset would be.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, TypeFilter filter = {});
    template <class T>
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name) {
        return LoadAssetAsync(name, IsA<T>());
    }
    // Every readable asset (passing `filter`), in entry order; unreadable entries are logged
    // and skipped.
    std::vector<std::shared_ptr<Object>> LoadAllAssets(const TypeFilter& filter = {});
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAllAssets(IsA<T>())) out.push_back(std::dynamic_pointer_cast<T>(a));
        return out;
    }
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(TypeFilter filter = {});

    // Entry names as stored in the archive (directories left out).
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;
    // Closes the archive and leaves the registry. With `unloadAllLoadedObjects` every asset it
    // loaded is destroyed; otherwise they stay usable. The bundle then tests as destroyed.
    void Unload(bool unloadAllLoadedObjects);
    bool isLoaded() const { return archive_ != nullptr; }
    // The file it was opened from (empty for a bundle from memory).
    const std::string& path() const { return path_; }
    const char* TypeName() const override { return "AssetBundle"; }

    // Entry indices of every asset whose name matches (see LoadAsset). Used by the requests.
    std::vector<uint64_t> FindEntries(std::string_view name) const;
    std::vector<uint64_t> AllEntries() const;
    // The asset of one entry, read and cached on first use; null with a log on failure.
    std::shared_ptr<Object> LoadEntry(uint64_t index);

    // Public for make_shared; use the Load functions.
    struct Archive;
    AssetBundle(std::string name, std::string path, std::string key, std::string fileKey,
                std::unique_ptr<Archive> archive);

private:
    template <class T>
    static TypeFilter IsA() {
        return [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    }
    friend class AssetBundleCreateRequest;
    // `bytesVerified`: the caller has just checked the archive bytes against the expected
    // CRC, so libzip's whole-archive consistency pass at open is skipped.
    static std::shared_ptr<AssetBundle> Open(const std::string& path, uint64_t offset, bool bytesVerified,
                                             std::string* error);
    // Open with the error logged in the loader's words; null on failure.
    static std::shared_ptr<AssetBundle> OpenLogged(const std::string& path, uint64_t offset, bool bytesVerified);
    // The spelling-independent form of a path (absolute, "." and ".." folded) that makes a
    // second open of the same path fail, without touching the file system.
    static std::string KeyOf(const std::string& path);
    void Register();
    void Deregister();

    // Lets the name indexes be probed with a string_view.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    struct Entry {
        std::string name;       // as stored
        std::string nameLower;  // whole name, lower case
        std::string stemLower;  // file name without extension, lower case
        uint64_t index = 0;
        uint64_t size = 0;
        uint64_t storedSize = 0;  // compressed size in the archive
        std::string corrupt;      // why the directory record cannot be trusted; empty when sound
    };
    void IndexEntries();
    void IndexName(std::unordered_map<std::string, std::vector<uint32_t>, NameHash, std::equal_to<>>& index,
                   const std::string& key, uint32_t position);

    std::string path_;
    std::string key_;      // the path key (KeyOf) that makes a second open of the path fail
    std::string fileKey_;  // device and inode: the same file reached through a link fails too
    std::unique_ptr<Archive> archive_;
    std::vector<Entry> entries_;
    // Entry positions by exact name, and by lower-case name and lower-case stem, each in entry
    // order, so a lookup is two hash probes instead of a walk over every entry.
    std::unordered_map<std::string, std::vector<uint32_t>, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::string, std::vector<uint32_t>, NameHash, std::equal_to<>> byLowerName_;
    std::unordered_map<uint64_t, std::shared_ptr<Object>> loaded_;
    // Entries that failed once, with the reason: they are not inflated again.
    std::unordered_map<uint64_t, std::string> failed_;
};

}  // namespace engine
