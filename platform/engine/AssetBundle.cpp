/*
 * Opens ZIP archives as asset bundles and turns their entries into cached asset objects on demand.
 * LoadFromFile and LoadFromMemory check an optional CRC, open the archive, index the entry names
 * in the constructor and add the bundle to a process-wide registry. A load call maps a name to
 * entry positions through FindEntries, and LoadEntry then reads and builds the asset, remembering
 * either the object or the reason it failed. The registry and the entry limits are shared by all
 * bundles, without locking. Unload closes the archive, empties the caches and leaves the registry,
 * after which the bundle loads nothing more.
 */
#include "platform/engine/AssetBundle.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "platform/engine/AssetBundleCrc.h"
#include "platform/engine/AssetBundleCreateRequest.h"
#include "platform/engine/AssetBundleRequest.h"
#include "platform/engine/AssetFactory.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextUtil.h"

namespace engine {

namespace {

// Entries up to this size are read whatever their compression ratio.
constexpr uint64_t RATIO_FREE_BYTES = 1ull << 20;

AssetBundle::EntryLimits& Limits() {
    static AssetBundle::EntryLimits limits;
    return limits;
}

// Why an entry of `size` bytes stored in `storedSize` is not believed; empty when it is.
std::string ImplausibleSize(uint64_t size, uint64_t storedSize) {
    const auto& limits = Limits();
    if (size > limits.maxEntryBytes)
        return "entry too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limits.maxEntryBytes) +
               ")";
    // A stored size of 0 counts as 1 to avoid dividing by zero, and the division drops the
    // fraction. With the default ratio of 256, an entry of 2097152 bytes stored in 8192 gives
    // exactly 256 and passes; stored in 8000 it gives 262 and is refused.
    if (size > RATIO_FREE_BYTES && size / std::max<uint64_t>(storedSize, 1) > limits.maxExpansionRatio)
        return "entry implausibly compressed (" + std::to_string(size) + " bytes from " + std::to_string(storedSize) +
               ", more than " + std::to_string(limits.maxExpansionRatio) + " times)";
    return {};
}

// Loaded bundles in load order, and the path and file keys in use, so an open checks for a
// second load of the same file with two hash probes instead of a walk over every bundle.
struct LoadedBundles {
    std::vector<std::shared_ptr<AssetBundle>> list;
    std::unordered_set<std::string> keys;
};
LoadedBundles& Loaded() {
    static LoadedBundles loaded;
    return loaded;
}
std::vector<std::shared_ptr<AssetBundle>>& Registry() { return Loaded().list; }

// Device and inode name the file itself, whatever path led to it. The "file:" prefix keeps these
// keys apart from the absolute paths held in the same set: device 2049, inode 77 gives
// "file:2049:77".
std::string FileKeyOf(const struct stat& st) {
    return "file:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The text belongs to `error`, so it is copied into a string before the caller runs
// zip_error_fini.
std::string ZipErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown archive error";
}

// Errors of opening bytes we already hold that mean the archive itself is damaged. libzip says
// "No such file" when a directory record points nowhere (a size patched to 0xFFFFFFFF).
std::string OpenErrorText(zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_NOENT:
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
        case ZIP_ER_CRC:
        case ZIP_ER_EOF:
            return "corrupt bundle (" + ZipErrorText(error) + ")";
        default: return ZipErrorText(error);
    }
}

// Lets a unique_ptr close the entry on every early return of LoadEntry.
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

// The open archive; for bundles from memory also the bytes it reads from.
struct AssetBundle::Archive {
    zip_t* zip = nullptr;
    std::string memory;
    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // This body runs before the members are destroyed, so a memory archive is closed while the
    // bytes it reads from still exist.
    ~Archive() {
        if (zip) zip_discard(zip);  // read-only: never write anything back
    }

    // Opens the archive read from `source`, which it then owns (freed here on failure too).
    // Bytes not checked against a CRC get libzip's full consistency pass; verified bytes skip
    // it, as every entry's own CRC is still checked when it is read.
    bool OpenFrom(zip_source_t* source, bool bytesVerified, std::string* error) {
        zip_error_t ze;
        zip_error_init(&ze);
        zip = zip_open_from_source(source, bytesVerified ? ZIP_RDONLY : ZIP_RDONLY | ZIP_CHECKCONS, &ze);
        if (!zip) {
            *error = OpenErrorText(&ze);
            // libzip takes over the source only when the open succeeds; after a failure it is
            // still ours to free.
            zip_source_free(source);
        }
        zip_error_fini(&ze);
        return zip != nullptr;
    }
};

AssetBundle::AssetBundle(std::string name, std::string path, std::string key, std::string fileKey,
                         std::unique_ptr<Archive> archive)
    : Object(std::move(name)),
      path_(std::move(path)),
      key_(std::move(key)),
      fileKey_(std::move(fileKey)),
      archive_(std::move(archive)) {
    // Needs archive_ to hold an open archive already. Registration waits for the factory
    // functions, because shared_from_this works only once make_shared has finished.
    IndexEntries();
}

// Defined here because destroying archive_ needs the complete Archive type, which the header only
// declares.
AssetBundle::~AssetBundle() = default;

// With the working directory /app, "data/../a.bundle" becomes "/app/a.bundle". Links are not
// resolved; the file key covers those. If no absolute path can be formed, the path is used as
// given.
std::string AssetBundle::KeyOf(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// Bundles from memory have empty keys and enter the list alone, so they never block another open.
void AssetBundle::Register() {
    auto& loaded = Loaded();
    loaded.list.push_back(std::static_pointer_cast<AssetBundle>(shared_from_this()));
    if (!key_.empty()) loaded.keys.insert(key_);
    if (!fileKey_.empty()) loaded.keys.insert(fileKey_);
}

// Removing the list entry can drop the last reference to this bundle while key_ and fileKey_ are
// still needed below, so the caller must hold a reference, as Unload does.
void AssetBundle::Deregister() {
    auto& loaded = Loaded();
    std::erase_if(loaded.list, [this](const auto& b) { return b.get() == this; });
    if (!key_.empty()) loaded.keys.erase(key_);
    if (!fileKey_.empty()) loaded.keys.erase(fileKey_);
}

// Reports failure through `error` without logging. Registration comes last, so a failed open
// leaves no key behind and the same file can be tried again.
std::shared_ptr<AssetBundle> AssetBundle::Open(const std::string& path, uint64_t offset, bool bytesVerified,
                                               std::string* error) {
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted and st describes its target; a
    // directory is refused.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "file not found";
        return nullptr;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    // An offset equal to the size is refused too, and so is an empty file, since no archive bytes
    // would remain.
    if (offset >= size) {
        *error = "offset " + std::to_string(offset) + " is beyond the end of the file (" + std::to_string(size) +
                 " bytes)";
        return nullptr;
    }
    std::string key = KeyOf(path);
    std::string fileKey = FileKeyOf(st);
    const auto& keys = Loaded().keys;
    // The path key still refuses a path whose file was replaced on disk and now has another inode;
    // the file key refuses a second path to the same file.
    if (keys.contains(key) || keys.contains(fileKey)) {
        *error = "another AssetBundle with the same file is already loaded";
        return nullptr;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    // Length -1 means up to the end of the file. The archive sees byte `offset` as its byte 0.
    zip_source_t* source = zip_source_file_create(path.c_str(), offset, -1, &ze);
    if (!source) {
        *error = ZipErrorText(&ze);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    auto archive = std::make_unique<Archive>();
    if (!archive->OpenFrom(source, bytesVerified, error)) return nullptr;
    auto name = std::filesystem::path(path).filename().string();
    auto bundle = std::make_shared<AssetBundle>(name, path, std::move(key), std::move(fileKey), std::move(archive));
    bundle->Register();
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenLogged(const std::string& path, uint64_t offset, bool bytesVerified) {
    std::string error;
    auto bundle = Open(path, offset, bytesVerified, &error);
    if (!bundle) Debug::LogError("Unable to open AssetBundle " + path + ": " + error);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint32_t crc, uint64_t offset) {
    std::string error;
    uint32_t actual = 0;
    // A crc of 0 means no check, so a file whose real CRC is 0 cannot be verified this way. The
    // checksum pass reads the file separately, before the archive is opened.
    if (crc != 0) {
        if (!AssetBundleCrc::OfFile(path, offset, &actual, &error)) {
            Debug::LogError("Unable to open AssetBundle " + path + ": " + error);
            return nullptr;
        }
        if (actual != crc) {
            Debug::LogError("Unable to open AssetBundle " + path + ": CRC mismatch (expected " + std::to_string(crc) +
                            ", got " + std::to_string(actual) + ")");
            return nullptr;
        }
    }
    return OpenLogged(path, offset, crc != 0);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint32_t crc,
                                                                          uint64_t offset) {
    // The constructor just stores the arguments, so a missing or damaged file is reported later,
    // from Advance, and this call still returns a request.
    auto request = std::make_shared<AssetBundleCreateRequest>(path, crc, offset);
    AsyncOperation::Track(request);
    return request;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, uint32_t crc) {
    if (crc != 0 && AssetBundleCrc::Update(0, bytes.data(), bytes.size()) != crc) {
        Debug::LogError("Unable to open AssetBundle from memory: CRC mismatch");
        return nullptr;
    }
    // The archive reads straight from these bytes, so they live in the archive object.
    auto archive = std::make_unique<Archive>();
    // Must come before the source is created: moving a string can change the address of its
    // characters, and the source keeps that address. The Archive itself stays put on the heap when
    // its unique_ptr is moved.
    archive->memory = std::move(bytes);
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer, which the string owns.
    zip_source_t* source = zip_source_buffer_create(archive->memory.data(), archive->memory.size(), 0, &ze);
    std::string error = source ? std::string() : ZipErrorText(&ze);
    zip_error_fini(&ze);
    if (!source || !archive->OpenFrom(source, crc != 0, &error)) {
        Debug::LogError("Unable to open AssetBundle from memory: " + error);
        return nullptr;
    }
    auto bundle =
        std::make_shared<AssetBundle>("memory", std::string(), std::string(), std::string(), std::move(archive));
    bundle->Register();
    return bundle;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return Registry(); }

AssetBundle::EntryLimits AssetBundle::entryLimits() { return Limits(); }

// Applies to later reads in all bundles. Entries already cached or recorded as failed are answered
// before the limits are consulted, so a raised limit does not revive a refused entry until its
// bundle is opened again.
void AssetBundle::SetEntryLimits(EntryLimits limits) { Limits() = limits; }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Works on a copy because each Unload erases from the registry, which would invalidate a loop
    // over the live list.
    auto all = Registry();
    for (auto& bundle : all) bundle->Unload(unloadAllObjects);
}

void AssetBundle::IndexEntries() {
    zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        std::string name = st.name;
        if (name.empty() || name.back() == '/') continue;  // directories
        Entry e;
        e.name = name;
        e.nameLower = AsciiLower(name);
        e.stemLower = AsciiLower(AssetFactory::AssetNameOf(name));
        e.index = static_cast<uint64_t>(i);
        // A missing size is recorded as 0, so LoadEntry then refuses the entry as soon as it
        // yields any byte.
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.storedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // Positions count kept entries and differ from archive indices once something is skipped:
        // "a/", "a/x.txt", "b.txt" gives positions 0 and 1 with indices 1 and 2. The lookup tables
        // and both caches use positions; only zip_fopen_index takes e.index.
        const auto position = static_cast<uint32_t>(entries_.size());
        IndexName(byName_, e.name, position);
        IndexName(byLowerName_, e.nameLower, position);
        if (e.stemLower != e.nameLower) IndexName(byLowerName_, e.stemLower, position);
        entries_.push_back(std::move(e));
    }
}

void AssetBundle::IndexName(std::unordered_map<std::string, std::vector<uint32_t>, NameHash, std::equal_to<>>& index,
                            const std::string& key, uint32_t position) {
    // Entries are indexed in ascending position, so looking at the last element is enough to spot
    // a repeat. Different entries with the same key are all kept.
    auto& positions = index[key];
    // An entry whose name and stem fold to the same key is listed once.
    if (positions.empty() || positions.back() != position) positions.push_back(position);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.name);
    return names;
}

// Exact names first, then case-insensitive name or stem matches, each group in entry order.
std::vector<uint64_t> AssetBundle::FindEntries(std::string_view name) const {
    std::vector<uint64_t> found;
    if (auto it = byName_.find(name); it != byName_.end()) found.assign(it->second.begin(), it->second.end());
    // Reused across calls (main thread only): a lookup allocates nothing for the folded name.
    static thread_local std::string lower;
    lower.assign(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = byLowerName_.find(lower); it != byLowerName_.end()) {
        // Exact matches are already in `found` and are skipped here. For entries "Hero.prefab",
        // "hero.txt" and "hero" at positions 0, 1 and 2, looking up "hero" gives 2, 0, 1.
        for (uint32_t position : it->second)
            if (entries_[position].name != name) found.push_back(position);
    }
    return found;
}

std::vector<uint64_t> AssetBundle::AllEntries() const {
    std::vector<uint64_t> all(entries_.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

// The isLoaded test is needed because entries_ and the name tables survive Unload and would still
// match.
bool AssetBundle::Contains(std::string_view name) const { return isLoaded() && !FindEntries(name).empty(); }

// Takes a position in entries_, not an archive index. Success and failure are both remembered by
// position, so an entry is read at most once until Unload.
std::shared_ptr<Object> AssetBundle::LoadEntry(uint64_t position) {
    if (!archive_ || position >= entries_.size()) return nullptr;
    if (auto it = loaded_.find(position); it != loaded_.end()) return it->second;
    const Entry& e = entries_[position];
    if (auto it = failed_.find(position); it != failed_.end()) {
        Debug::LogError("Cannot read asset " + e.name + " from AssetBundle " + name() + ": " + it->second +
                        " (failed before; not read again)");
        return nullptr;
    }
    auto fail = [&](const std::string& why) -> std::shared_ptr<Object> {
        Debug::LogError("Cannot read asset " + e.name + " from AssetBundle " + name() + ": " + why);
        failed_[position] = why;
        return nullptr;
    };
    if (!e.corrupt.empty()) return fail("corrupt bundle: " + e.corrupt);
    // Judged from the directory record alone, before the entry is opened or memory is reserved for
    // it.
    if (std::string why = ImplausibleSize(e.size, e.storedSize); !why.empty()) return fail(why);
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_->zip, e.index, 0));
    if (!file) return fail(zip_strerror(archive_->zip));
    std::string bytes;
    // The reservation stops at 64 MiB, so a large declared size does not claim its memory before
    // the data has arrived; the string grows past that if needed.
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(e.size, 64u << 20)));
    char buffer[64 * 1024];
    // Reading on until 0 rather than stopping at e.size reveals surplus data and lets libzip reach
    // the end, where it checks the entry's CRC. An entry of 100000 bytes arrives as at most 65536
    // bytes a call, then a 0.
    while (true) {
        zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) return fail(zip_file_strerror(file.get()));
        if (n == 0) break;
        // Tested before appending, so `bytes` never outgrows the recorded size, on which the
        // limits were judged.
        if (bytes.size() + static_cast<uint64_t>(n) > e.size) return fail("entry longer than its recorded size");
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (bytes.size() != e.size) return fail("entry shorter than its recorded size");
    std::string why;
    auto asset = AssetFactory::Create(e.name, std::move(bytes), &why);
    if (!asset) return fail(why);
    loaded_[position] = asset;
    return asset;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view assetName, const TypeFilter& filter) {
    if (!archive_) {
        Debug::LogError("AssetBundle " + name() + " is unloaded; cannot load " + std::string(assetName));
        return nullptr;
    }
    auto matches = FindEntries(assetName);
    if (matches.empty()) {
        Debug::LogError("Asset " + std::string(assetName) + " not found in AssetBundle " + name());
        return nullptr;
    }
    // Several entries can share a stem, such as "hero.png" and "hero.prefab", so the search goes
    // on past a match that is unreadable or rejected by the filter. A rejected asset stays cached
    // in the bundle.
    for (uint64_t position : matches) {
        auto asset = LoadEntry(position);
        if (asset && (!filter || filter(*asset))) return asset;
    }
    return nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, TypeFilter filter) {
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    std::vector<uint64_t> matches;
    if (!archive_) {
        Debug::LogError("AssetBundle " + name() + " is unloaded; cannot load " + std::string(assetName));
    } else {
        matches = FindEntries(assetName);
        if (matches.empty()) Debug::LogError("Asset " + std::string(assetName) + " not found in AssetBundle " + name());
    }
    // A request is returned even after an error above; its empty match list leaves it nothing to
    // load.
    auto request = std::make_shared<AssetBundleRequest>(self, std::move(matches), std::move(filter), false);
    AsyncOperation::Track(request);
    return request;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets(const TypeFilter& filter) {
    std::vector<std::shared_ptr<Object>> out;
    if (!archive_) {
        Debug::LogError("AssetBundle " + name() + " is unloaded; cannot load its assets");
        return out;
    }
    for (uint64_t position : AllEntries()) {
        auto asset = LoadEntry(position);
        if (asset && (!filter || filter(*asset))) out.push_back(std::move(asset));
    }
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(TypeFilter filter) {
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    // An unloaded bundle must pass an empty list explicitly, as AllEntries would still return its
    // old positions.
    auto request = std::make_shared<AssetBundleRequest>(self, archive_ ? AllEntries() : std::vector<uint64_t>{},
                                                        std::move(filter), true);
    AsyncOperation::Track(request);
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Makes a second Unload do nothing.
    if (!archive_) return;
    auto keepAlive = shared_from_this();  // the registry may hold the last reference
    if (unloadAllLoadedObjects) {
        // Marks assets destroyed even where callers still hold pointers to them. Without this,
        // clearing loaded_ just drops the bundle's own references.
        for (auto& [position, asset] : loaded_) asset->MarkDestroyed();
    }
    loaded_.clear();
    failed_.clear();
    archive_.reset();
    Deregister();
    MarkDestroyed();
}

}  // namespace engine
