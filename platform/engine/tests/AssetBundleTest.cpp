/*
 * Builds ZIP archives in memory with libzip and checks how AssetBundle opens, searches, loads and
 * unloads them, both from files behind a junk prefix and straight from memory. The fixture
 * supplies a scratch folder, one sample bundle and a log sink, so a failure is judged by its null
 * result together with the error text it logged. Open bundles, pending operations, entry limits,
 * asset factories and the cache path are shared by the whole process and have to be released or
 * reset by the teardown or by the test that changed them. Asynchronous requests move on only when
 * a test drives frames.
 */
#include "platform/engine/AssetBundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/engine/AssetBundleCreateRequest.h"
#include "platform/engine/AssetBundleCrc.h"
#include "platform/engine/AssetBundleRequest.h"
#include "platform/engine/AssetFactory.h"
#include "platform/engine/Caching.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"
#include "tests/support/ScratchFolder.h"

namespace {

using engine::AssetBundle;
using engine::AsyncOperation;
using engine::DataAsset;
using engine::TextAsset;
namespace fs = std::filesystem;

// Length of the junk in front of the archive in the bundle files. Loads pass the same number as
// the offset; being one byte off is enough to make the open fail.
constexpr uint64_t PREFIX = 128;

struct Entry {
    std::string name;
    std::string bytes;
    bool stored = false;  // no compression
};

// A ZIP archive built with libzip in memory.
std::string MakeZip(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to the target. This extra one keeps the buffer
    // alive so that the finished bytes can be read back afterwards.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& e : entries) {
        // The final 0 tells libzip not to free the bytes. It borrows them and reads them only in
        // zip_close, so `entries` must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (e.stored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written into the target here, so reading has to wait until after this call.
    // The seek to the end yields the size, and the seek back is needed before the read, which
    // would otherwise start at the end.
    zip_close(zip);
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    zip_source_read(target, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(target);
    // Releases the reference taken with zip_source_keep, and the buffer with it; `bytes` is a copy
    // of its own by now.
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

// The checksum of a bundle leaves out the prefix, so tests pass the archive bytes here and not the
// contents of the file.
uint32_t AssetBundleCrcOf(const std::string& bytes) {
    return engine::AssetBundleCrc::Update(0, bytes.data(), bytes.size());
}

// The filler is the same on each run: 7, 138, 13 and so on. Neighbouring bytes differ by 131
// modulo 256, while 'P' to 'K' is a step of 251, so the letters that open a ZIP signature cannot
// occur in it by chance.
std::string Junk(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return s;
}

const std::vector<Entry>& SampleEntries() {
    // Tests compare name lists with this order. Two of the seven entries are invalid on purpose,
    // broken.asset and ui/Bad.prefab, so loading everything yields five. The blob is given an
    // explicit length of 6, since a plain literal would end at its first NUL byte.
    static const std::vector<Entry> entries = {
        {"text/Hello.txt", "hello bundle"},
        {"config.asset", R"({"b":1,"a":[true,"x"]})"},
        {"bin/blob.bytes", std::string("\0\x01\xff\0zz", 6), true},
        {"broken.asset", "{not json"},
        {"lua/main.lua", std::string(20000, 'x')},
        {"ui/Panel.prefab", R"({"name":"Panel","children":[{"name":"Title"}]})"},
        {"ui/Bad.prefab", R"({"children":"not a list"})"},
    };
    return entries;
}

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only errors are kept, so warnings and plain messages cannot disturb the tests that
        // compare ErrorCount before and after a call.
        sink_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            if (type != engine::LogType::Error) return;
            std::lock_guard lock(mutex_);
            errors_.push_back(message);
        });
        zip_ = MakeZip(SampleEntries());
        bundlePath_ = Write("sample.bundle", Junk(PREFIX) + zip_);
    }
    void TearDown() override {
        // Bundles and operations left over would reach into the next test. The sink captures
        // `this`, so it has to be removed before the fixture dies; doing that last means errors
        // logged while unloading still have a receiver.
        AssetBundle::UnloadAllAssetBundles(true);
        AsyncOperation::ClearAll();
        engine::Debug::RemoveSink(sink_);
    }

    // The unnamed stream is closed at the end of its statement, so the file is complete by the
    // time its path is returned. Binary mode keeps the bytes as given.
    std::string Write(const std::string& name, const std::string& bytes) {
        auto p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    size_t ErrorCount() {
        std::lock_guard lock(mutex_);
        return errors_.size();
    }
    // Returns a copy, because the list may change as soon as the lock is released. With no errors
    // logged the result is empty.
    std::string LastError() {
        std::lock_guard lock(mutex_);
        return errors_.empty() ? "" : errors_.back();
    }
    // Gives up silently after `maxFrames`, so a caller that depends on completion has to check
    // isDone itself.
    static void RunFrames(const std::shared_ptr<AsyncOperation>& op, int maxFrames = 100) {
        for (int i = 0; i < maxFrames && !op->isDone(); ++i) AsyncOperation::AdvanceAll();
    }

    marlin::testing::ScratchFolder scratch_;
    // A reference into scratch_, which must therefore stay declared before it: members are
    // initialised in the order of declaration.
    const fs::path& dir_ = scratch_.path();
    int sink_ = 0;
    std::mutex mutex_;  // guards errors_
    std::vector<std::string> errors_;
    std::string zip_;
    std::string bundlePath_;
};

TEST_F(AssetBundleTest, OpensAtOffsetAndReadsAssetsByName) {
    auto bundle = AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "sample.bundle");
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"text/Hello.txt", "config.asset", "bin/blob.bytes", "broken.asset",
                                        "lua/main.lua", "ui/Panel.prefab", "ui/Bad.prefab"}));
    struct Case {
        const char* query;
        const char* entry;
    };
    // An asset is found by its full path or by its bare name without folder and extension, in
    // either case with letter case ignored.
    const Case cases[] = {{"Hello", "text/Hello.txt"},
                          {"hello", "text/Hello.txt"},
                          {"text/Hello.txt", "text/Hello.txt"},
                          {"TEXT/HELLO.TXT", "text/Hello.txt"},
                          {"blob", "bin/blob.bytes"},
                          {"main", "lua/main.lua"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_TRUE(bundle->Contains(c.query));
        auto text = bundle->LoadAsset<TextAsset>(c.query);
        ASSERT_TRUE(text);
        for (const auto& e : SampleEntries()) {
            if (e.name == c.entry) {
                EXPECT_EQ(text->bytes(), e.bytes);
            }
        }
    }
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->text(), "hello bundle");
    // The two names lead to one entry, and the second load hands back the object made by the
    // first.
    EXPECT_EQ(bundle->LoadAsset("Hello"), bundle->LoadAsset("text/Hello.txt")) << "one object per asset";
    EXPECT_EQ(bundle->LoadAsset("Hello")->name(), "Hello");

    auto data = bundle->LoadAsset<DataAsset>("config");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->json().dump(), R"({"b":1,"a":[true,"x"]})") << "member order kept";
    EXPECT_EQ(data->text(), R"({"b":1,"a":[true,"x"]})");

    auto prefab = bundle->LoadAsset<engine::Prefab>("panel");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name(), "Panel");
    EXPECT_EQ(ErrorCount(), 0u);
}

// Exact names first, then case-folded name or stem matches in entry order, each entry once.
TEST_F(AssetBundleTest, NameLookupOrderIsExactThenLooseInEntryOrder) {
    auto bundle = AssetBundle::LoadFromMemory(
        MakeZip({{"b/Item.txt", "1"}, {"Item", "2"}, {"a/item.bytes", "3"}, {"item", "4"}, {"other.txt", "5"}}));
    ASSERT_TRUE(bundle);
    struct Case {
        const char* query;
        std::vector<uint64_t> positions;
    };
    // Entry positions count from 0. "Item" equals entry 1, which comes first, then 0, 2 and 3
    // match loosely. "ITEM" equals none, so plain entry order remains. "b/item.TXT" matches only
    // the full name of entry 0: a query with a folder and extension is not cut down to its stem,
    // or 1, 2 and 3 would appear too.
    const Case cases[] = {
        {"Item", {1, 0, 2, 3}},
        {"item", {3, 0, 1, 2}},
        {"ITEM", {0, 1, 2, 3}},
        {"b/item.TXT", {0}},
        {"OTHER", {4}},
        {"missing", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(bundle->FindEntries(c.query), c.positions) << c.query;
}

TEST_F(AssetBundleTest, MissingWrongTypeAndInvalidAssetsAreNull) {
    auto bundle = AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->Contains("nothing"));
    EXPECT_FALSE(bundle->LoadAsset("nothing"));
    EXPECT_NE(LastError().find("nothing"), std::string::npos);
    // Asking for the wrong type gives null but does not count as a failed read, so the next load
    // with the right type succeeds.
    EXPECT_FALSE(bundle->LoadAsset<DataAsset>("Hello")) << "a text asset is not a data asset";
    EXPECT_TRUE(bundle->LoadAsset<TextAsset>("Hello")) << "and stays readable as what it is";
    EXPECT_FALSE(bundle->LoadAsset("broken"));
    EXPECT_NE(LastError().find("broken.asset"), std::string::npos);
    EXPECT_FALSE(bundle->LoadAsset("Bad")) << "an invalid prefab";
    EXPECT_NE(LastError().find("Bad.prefab"), std::string::npos);

    // Seven entries less the two invalid ones leave five: three texts, one data asset and one
    // prefab, as the typed calls below confirm. One bad entry does not stop the others from
    // loading.
    auto all = bundle->LoadAllAssets();
    EXPECT_EQ(all.size(), 5u) << "the invalid entries are skipped";
    EXPECT_EQ(bundle->LoadAllAssets<engine::Prefab>().size(), 1u);
    EXPECT_EQ(bundle->LoadAllAssets<DataAsset>().size(), 1u);
    EXPECT_EQ(bundle->LoadAllAssets<TextAsset>().size(), 3u);
}

TEST_F(AssetBundleTest, BadFilesFailWithALoggedError) {
    // A ZIP keeps its directory and end record at the tail. Half an archive has lost both, while
    // cutting 10 bytes damages just the end record, which is 22 bytes long when there is no
    // archive comment.
    std::string truncated = Junk(PREFIX) + zip_.substr(0, zip_.size() / 2);
    std::string cutTail = Junk(PREFIX) + zip_.substr(0, zip_.size() - 10);
    struct Case {
        const char* label;
        std::string path;
        uint64_t offset;
        uint32_t crc;
    };
    // A crc of 0 means that no checksum is compared, so these rows fail for their own reason. In
    // the last row the file is good, and flipping the lowest bit of the true checksum is the sole
    // cause of the failure.
    const Case cases[] = {
        {"missing file", (dir_ / "none.bundle").string(), PREFIX, 0},
        {"empty file", Write("empty.bundle", ""), PREFIX, 0},
        {"prefix only", Write("prefix.bundle", Junk(PREFIX)), PREFIX, 0},
        {"offset beyond the end", bundlePath_, 1 << 20, 0},
        {"truncated archive", Write("truncated.bundle", truncated), PREFIX, 0},
        {"end record cut", Write("cut.bundle", cutTail), PREFIX, 0},
        {"garbage after prefix", Write("garbage.bundle", Junk(PREFIX) + Junk(5000)), PREFIX, 0},
        {"wrong offset", bundlePath_, PREFIX + 1, 0},
        {"crc mismatch", bundlePath_, PREFIX, AssetBundleCrcOf(zip_) ^ 1u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A failed open logs exactly one error, whether it runs at once or over frames. The count
        // is therefore one higher after the first load and two higher after the request.
        size_t before = ErrorCount();
        EXPECT_FALSE(AssetBundle::LoadFromFile(c.path, c.crc, c.offset));
        EXPECT_EQ(ErrorCount(), before + 1);
        EXPECT_NE(LastError().find(c.path), std::string::npos) << LastError();

        auto request = AssetBundle::LoadFromFileAsync(c.path, c.crc, c.offset);
        RunFrames(request);
        ASSERT_TRUE(request->isDone());
        EXPECT_FALSE(request->assetBundle());
        EXPECT_EQ(ErrorCount(), before + 2);
    }
    // No failed open may leave an entry in the registry, or a later attempt on the same file would
    // be taken for a second load.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, CorruptEntryDataFailsOnlyThatAsset) {
    // Flip bytes inside the compressed data of the big entry; the directory stays intact.
    std::string tampered = zip_;
    // The first hit is the name in the entry's local header, with the data right behind it; the
    // directory at the end repeats the name. The name has 12 bytes, so starting 20 bytes on lands
    // past it. XOR with a value other than zero changes each of the 20 bytes.
    auto at = tampered.find("lua/main.lua");
    ASSERT_NE(at, std::string::npos);
    for (size_t i = at + 20; i < at + 40; ++i) tampered[i] = static_cast<char>(tampered[i] ^ 0x5A);
    auto bundle = AssetBundle::LoadFromFile(Write("tampered.bundle", Junk(PREFIX) + tampered), 0, PREFIX);
    // Opening still works, because the data of an entry is checked when that entry is read and not
    // before.
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadAsset("main"));
    EXPECT_NE(LastError().find("lua/main.lua"), std::string::npos);
    EXPECT_TRUE(bundle->LoadAsset<TextAsset>("Hello"));
}

TEST_F(AssetBundleTest, CrcOfTheArchivePartIsChecked) {
    uint32_t crc = AssetBundleCrcOf(zip_);
    auto bundle = AssetBundle::LoadFromFile(bundlePath_, crc, PREFIX);
    ASSERT_TRUE(bundle);
    // The file has to be unloaded before the request below, since a file that is still open as a
    // bundle is refused.
    bundle->Unload(false);
    auto request = AssetBundle::LoadFromFileAsync(bundlePath_, crc, PREFIX);
    RunFrames(request);
    EXPECT_TRUE(request->assetBundle());
}

TEST_F(AssetBundleTest, SameFileOpensOnceUntilUnloaded) {
    auto first = AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
    ASSERT_TRUE(first);
    fs::create_directories(dir_ / "sub");
    fs::create_symlink(bundlePath_, dir_ / "link.bundle");
    fs::create_hard_link(bundlePath_, dir_ / "hard.bundle");
    // The first three spellings resolve to the same path, but a hard link is a path in its own
    // right. Comparing resolved paths would miss it, so the check has to recognise the file
    // itself.
    const fs::path otherSpellings[] = {dir_ / "." / "sample.bundle", dir_ / "sub" / ".." / "sample.bundle",
                                       dir_ / "link.bundle", dir_ / "hard.bundle"};
    for (const auto& spelling : otherSpellings) {
        EXPECT_FALSE(AssetBundle::LoadFromFile(spelling.string(), 0, PREFIX)) << spelling;
        EXPECT_NE(LastError().find("already loaded"), std::string::npos) << spelling;
    }
    first->Unload(false);
    auto again = AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
    EXPECT_TRUE(again);
    again->Unload(false);
    // Unloading releases the file under all its names, so it can now be opened through the link
    // that was refused above.
    EXPECT_TRUE(AssetBundle::LoadFromFile((dir_ / "link.bundle").string(), 0, PREFIX)) << "free again after unload";
}

TEST_F(AssetBundleTest, UnloadWithAndWithoutDestroyingAssets) {
    for (bool destroyAssets : {false, true}) {
        SCOPED_TRACE(destroyAssets);
        auto bundle = AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
        ASSERT_TRUE(bundle);
        auto text = bundle->LoadAsset<TextAsset>("Hello");
        ASSERT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
        bundle->Unload(destroyAssets);
        EXPECT_TRUE(bundle->IsDestroyed());
        EXPECT_FALSE(bundle->isLoaded());
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
        // Destroying an asset makes IsAlive false but does not free it: the shared pointer held
        // here keeps the object, so its text can still be read.
        EXPECT_EQ(engine::IsAlive(text), !destroyAssets);
        EXPECT_EQ(text->text(), "hello bundle") << "the memory stays valid either way";
        EXPECT_FALSE(bundle->LoadAsset("Hello"));
        EXPECT_FALSE(bundle->Contains("Hello"));
        bundle->Unload(true);  // twice: nothing more happens
    }
}

TEST_F(AssetBundleTest, RegistryKeepsABundleTheCallerDropped) {
    AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
    auto loaded = AssetBundle::GetAllLoadedAssetBundles();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->LoadAsset("Hello"));
    // The vector holds references too. They have to go first, or the unload would not be dropping
    // the last one.
    loaded.clear();
    AssetBundle::UnloadAllAssetBundles(false);  // the registry held the last reference
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, OpenAndReadOverFrames) {
    auto create = AssetBundle::LoadFromFileAsync(bundlePath_, 0, PREFIX);
    EXPECT_FALSE(create->isDone()) << "never completes inside the call";
    RunFrames(create);
    ASSERT_TRUE(create->isDone());
    auto bundle = create->assetBundle();
    ASSERT_TRUE(bundle);

    auto one = bundle->LoadAssetAsync("hello");
    auto wrongType = bundle->LoadAssetAsync<DataAsset>("hello");
    auto missing = bundle->LoadAssetAsync("nothing");
    auto all = bundle->LoadAllAssetsAsync();
    EXPECT_FALSE(one->isDone());
    for (const auto& op : {one, wrongType, missing, all}) RunFrames(op);
    ASSERT_TRUE(one->asset());
    // Loads over frames and direct loads share the same object per asset.
    EXPECT_EQ(one->asset(), bundle->LoadAsset("Hello"));
    EXPECT_EQ(one->progress(), 1.0f);
    EXPECT_FALSE(wrongType->asset());
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->asset());
    EXPECT_EQ(all->allAssets().size(), 5u);

    // Unloading while a request waits must not leave it hanging: it still completes, with a null
    // asset, so code that polls isDone gets an answer.
    auto pending = bundle->LoadAssetAsync("config");
    bundle->Unload(true);
    RunFrames(pending);
    EXPECT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->asset());
}

TEST_F(AssetBundleTest, FromMemory) {
    // The buffer holds the archive alone, with no prefix, so the checksum covers all of it.
    auto bundle = AssetBundle::LoadFromMemory(zip_, AssetBundleCrcOf(zip_));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Hello")->text(), "hello bundle");
    // The first call gets bytes that are no archive. The second gets a good archive with a
    // checksum that does not match it.
    EXPECT_FALSE(AssetBundle::LoadFromMemory(Junk(300)));
    EXPECT_FALSE(AssetBundle::LoadFromMemory(zip_, 1));
}

TEST_F(AssetBundleTest, FactoryTakesNewExtensions) {
    struct Upper : engine::Object {
        using Object::Object;
    };
    // Registered in upper case yet applied to blob.bytes, so extensions are compared without
    // regard to case. The new factory takes the place of the one that made a TextAsset of this
    // entry.
    engine::AssetFactory::Register(".BYTES", [](std::string name, std::string, std::string*) {
        return std::make_shared<Upper>(std::move(name));
    });
    auto bundle = AssetBundle::LoadFromFile(bundlePath_, 0, PREFIX);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->LoadAsset<Upper>("blob"));
    // Registrations outlive the test, so this one is withdrawn; other tests expect the blob to
    // load as text.
    engine::AssetFactory::Register(".bytes", nullptr);
    EXPECT_EQ(engine::AssetFactory::AssetNameOf("a/b/Hero.prefab"), "Hero");
    // The extension comes back in lower case. Only the last part of the path counts, so the dot in
    // the folder b.c does not give Makefile an extension.
    EXPECT_EQ(engine::AssetFactory::ExtensionOf("a/b.c/Hero.PreFab"), ".prefab");
    EXPECT_EQ(engine::AssetFactory::ExtensionOf("a/b.c/Makefile"), "");
}

TEST_F(AssetBundleTest, TextAssetDropsByteOrderMarkFromText) {
    // The mark takes three bytes and "{}" two. bytes() keeps all five, while text() starts after
    // the mark, so a parser does not trip over it.
    TextAsset t("t", "\xEF\xBB\xBF{}");
    EXPECT_EQ(t.text(), "{}");
    EXPECT_EQ(t.bytes().size(), 5u);
}

TEST_F(AssetBundleTest, ClearCacheEmptiesTheFolderUnlessInUse) {
    auto cache = dir_ / "cache";
    fs::create_directories(cache / "sub");
    std::ofstream(cache / "sub" / "x.bundle") << "x";
    auto inUse = cache / "used.bundle";
    fs::copy_file(bundlePath_, inUse);
    engine::Caching::SetCachePath(cache.string());
    auto bundle = AssetBundle::LoadFromFile(inUse.string(), 0, PREFIX);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(engine::Caching::ClearCache());
    bundle->Unload(false);
    EXPECT_TRUE(engine::Caching::ClearCache());
    // Clearing removes the contents, subfolders included, but leaves the cache folder itself in
    // place.
    EXPECT_TRUE(fs::is_empty(cache));
    engine::Caching::SetCachePath("");
    EXPECT_TRUE(engine::Caching::ClearCache());
}

}  // namespace

namespace {

// Writes `size` as the uncompressed size of `entryName` in its local and central records.
std::string WithDeclaredSize(std::string zip, const std::string& entryName, uint32_t size) {
    auto patchAt = [&](size_t at) {
        // ZIP numbers are stored lowest byte first: a size of 1 << 30 is written as 00 00 00 40.
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // In a local header the name starts 30 bytes after the signature and the uncompressed size
    // sits at 22. Searching on from at + 4 steps over the signature just found; from `at` the same
    // hit would return forever.
    for (size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4)) {
        if (zip.compare(at + 30, entryName.size(), entryName) == 0) patchAt(at + 22);
    }
    // A central record has other offsets, 46 for the name and 24 for the size. In both loops the
    // name is compared over the length of `entryName` only, so that must not be the beginning of
    // another entry's name.
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        if (zip.compare(at + 46, entryName.size(), entryName) == 0) patchAt(at + 24);
    }
    return zip;
}

class AssetBundleLimitsTest : public AssetBundleTest {
protected:
    void TearDown() override {
        // The limits are static and would carry over to other tests, so they return to their
        // default values here.
        AssetBundle::SetEntryLimits({});
        AssetBundleTest::TearDown();
    }
};

}  // namespace

TEST_F(AssetBundleLimitsTest, ImplausibleEntriesAreRefusedBeforeInflating) {
    const std::string spaces(4u << 20, ' ');  // deflates about a thousandfold
    // fine.txt is stored without compression, so its ratio is 1. At 3 MiB it shows that size
    // alone, below the limit, is no reason to refuse an entry.
    const std::string zip = MakeZip({{"bomb.txt", spaces}, {"fine.txt", Junk(3u << 20), true}, {"ok.txt", "ok"}});
    // The first row is refused for its ratio, although its size is honest. In the second, ok.txt
    // holds two bytes and only its records claim 1 GiB, so the refusal has to rest on the declared
    // size.
    const struct {
        const char* label;
        std::string archive;
        const char* asset;
        const char* reason;
    } cases[] = {
        {"expands past the ratio", zip, "bomb", "implausibly compressed"},
        {"declares 1 GiB", WithDeclaredSize(zip, "ok.txt", 1u << 30), "ok", "entry too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto bundle = AssetBundle::LoadFromMemory(c.archive);
        // The archive itself opens; limits are applied to a single entry when it is loaded.
        ASSERT_TRUE(bundle);
        size_t before = ErrorCount();
        EXPECT_FALSE(bundle->LoadAsset(c.asset));
        // Just one error may be logged, and it has to carry the real reason. A further "not found"
        // would hide why the load failed.
        EXPECT_EQ(ErrorCount(), before + 1);
        EXPECT_NE(LastError().find(c.reason), std::string::npos) << LastError();
        EXPECT_EQ(LastError().find("not found"), std::string::npos) << LastError();
        // Plausible neighbours still read.
        EXPECT_TRUE(bundle->LoadAsset<TextAsset>("fine"));
        bundle->Unload(true);
    }
    // The limits are settings: a larger ratio lets the same entry through.
    AssetBundle::SetEntryLimits({.maxEntryBytes = 256u << 20, .maxExpansionRatio = 100000});
    auto bundle = AssetBundle::LoadFromMemory(zip);
    ASSERT_TRUE(bundle);
    auto text = bundle->LoadAsset<TextAsset>("bomb");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text().size(), spaces.size());
    // This time the size limit decides: the 3 MiB of fine.txt exceed 1 MiB, though its ratio of 1
    // is far below 256.
    AssetBundle::SetEntryLimits({.maxEntryBytes = 1u << 20, .maxExpansionRatio = 256});
    bundle->Unload(true);
    // The unloaded bundle would refuse any load, so a new one is needed to see the effect of the
    // new limits.
    bundle = AssetBundle::LoadFromMemory(zip);
    EXPECT_FALSE(bundle->LoadAsset("fine"));
    EXPECT_NE(LastError().find("entry too large"), std::string::npos) << LastError();
}

TEST_F(AssetBundleTest, SizePatchedToTheZip64MarkerIsACorruptBundle) {
    // In a ZIP record this value says that the real size stands in a ZIP64 extra field, and the
    // patched archive has none. The directory then contradicts itself, so the whole bundle is
    // refused, unlike the 1 GiB case, where the bundle opens and one entry fails.
    const std::string zip = WithDeclaredSize(MakeZip({{"ok.txt", "ok"}}), "ok.txt", 0xFFFFFFFFu);
    const std::string path = Write("marker.bundle", Junk(PREFIX) + zip);
    EXPECT_FALSE(AssetBundle::LoadFromMemory(zip));
    EXPECT_NE(LastError().find("corrupt bundle"), std::string::npos) << LastError();
    EXPECT_FALSE(AssetBundle::LoadFromFile(path, 0, PREFIX));
    EXPECT_NE(LastError().find("corrupt bundle"), std::string::npos) << LastError();
    EXPECT_NE(LastError().find(path), std::string::npos) << LastError();
}

TEST_F(AssetBundleTest, FailedEntryIsNotReadAgain) {
    std::string tampered = zip_;
    auto at = tampered.find("lua/main.lua");
    ASSERT_NE(at, std::string::npos);
    for (size_t i = at + 20; i < at + 40; ++i) tampered[i] = static_cast<char>(tampered[i] ^ 0x5A);
    auto bundle = AssetBundle::LoadFromMemory(tampered);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadAsset("main"));
    // The first failure reports the read error itself. After it the bundle remembers the entry and
    // refuses without reading, yet still logs one error per attempt.
    EXPECT_EQ(LastError().find("failed before"), std::string::npos) << LastError();
    for (int i = 0; i < 3; ++i) {
        size_t before = ErrorCount();
        EXPECT_FALSE(bundle->LoadAsset("main"));
        EXPECT_EQ(ErrorCount(), before + 1);
        EXPECT_NE(LastError().find("failed before; not read again"), std::string::npos) << LastError();
    }
}
