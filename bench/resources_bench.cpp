// Resource loading costs. Synchronous loads of 1,000 small assets spread over 50 bundles through
// the runtime loader (cold: bundles opened and assets read; warm: every asset already held),
// each against the same reads made directly on engine bundles, so the ratio is the price of
// the bookkeeping (table lookups, handle and bundle counts, pooled loaders and entries). And the
// idle sweep over 1,000 loaded bundles, against an engine frame without the bundle manager.
// Also the engine bundle's own costs: a name lookup in a bundle of 4,000 entries, and opening
// one bundle while 1,000 others are loaded.
// Every benchmark points the bundle folders at its own content and stops with an error on a
// failed load, so the figures hold in any order and under random interleaving.

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleCrc.h"
#include "platform/engine/Engine.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResConfig.h"
#include "resources/ResourcePathConfig.h"
#include "resources/RuntimeResLoader.h"
#include "tools/publish/BundleWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundles = 50;
constexpr int kAssetsPerBundle = 20;
constexpr int kSweepBundles = 1000;

struct Content {
    fs::path root;
    std::vector<std::string> names;        // logical names
    std::vector<std::string> bundleFiles;  // full paths, parallel to bundleOf
    std::vector<int> bundleOf;             // bundle index per name
};

std::string AssetName(int bundle, int asset) { return "Asset_" + std::to_string(bundle) + "_" + std::to_string(asset); }

// Writes `bundles` bundles of `perBundle` text assets and the configuration bundle into a
// scratch package folder, and points the bundle folders at it.
Content WriteContent(const std::string& tag, int bundles, int perBundle) {
    Content c;
    c.root = fs::temp_directory_path() / ("marlin_resources_bench_" + tag);
    fs::remove_all(c.root);
    fs::create_directories(c.root / "package");
    fs::create_directories(c.root / "data");
    ResMgr::ResourcePathConfig::OrderedMap<ResMgr::ResPathInfo> infos;
    ResMgr::ResourcePathConfig::OrderedMap<ResMgr::AssetBundleInfo> deps;
    std::vector<std::string> abNames;
    for (int b = 0; b < bundles; ++b) {
        const std::string abName = "bench/b" + std::to_string(b);
        marlin_publish::BundleWriter writer;
        for (int a = 0; a < perBundle; ++a) {
            const std::string name = AssetName(b, a);
            writer.Add(name + ".txt", std::string(200, static_cast<char>('a' + a % 26)));
            infos.emplace_back(name, ResMgr::ResPathInfo(name, ".txt", 0, b));
            c.names.push_back(name);
            c.bundleOf.push_back(b);
        }
        const fs::path file = c.root / "package" / (abName + ResMgr::ResConfig::ABExtName);
        fs::create_directories(file.parent_path());
        uint64_t written = 0;
        std::string error;
        if (!writer.WriteTo(file, &written, &error)) {
            std::fprintf(stderr, "resources_bench: cannot write %s: %s\n", file.c_str(), error.c_str());
            std::exit(1);
        }
        c.bundleFiles.push_back(file.string());
        abNames.push_back(abName);
        deps.emplace_back(abName + ResMgr::ResConfig::ABExtName, ResMgr::AssetBundleInfo(abName + ResMgr::ResConfig::ABExtName, {}));
    }
    ResMgr::ResourcePathConfig table;
    table.Init({"bench"}, abNames, infos, deps);
    marlin_publish::BundleWriter config;
    config.Add(std::string(ResMgr::ResourcePathConfig::ASSET_NAME) + ".asset", table.ToJson());
    const fs::path configFile = c.root / "package" / ResMgr::ResourcePathConfig::ConfigBundleFileName();
    fs::create_directories(configFile.parent_path());
    uint64_t written = 0;
    std::string error;
    if (!config.WriteTo(configFile, &written, &error)) {
        std::fprintf(stderr, "resources_bench: cannot write %s: %s\n", configFile.c_str(), error.c_str());
        std::exit(1);
    }
    return c;
}

// Points the bundle folders at this content; every benchmark calls it for its own content.
void UseContent(const Content& c) {
    ResMgr::ResConfig::PersistentDataPath = (c.root / "data").string() + "/";
    ResMgr::ResConfig::StreamPath = (c.root / "package").string() + "/";
}

void FreshEngine() {
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    engine::AssetBundle::UnloadAllAssetBundles(true);
}

const Content& LoadContent() {
    static Content content = WriteContent("load", kBundles, kAssetsPerBundle);
    UseContent(content);
    return content;
}

// One failed load spoils the figure: stop the benchmark with the name.
bool Loaded(benchmark::State& state, const std::shared_ptr<engine::Object>& asset, const std::string& name) {
    if (asset) return true;
    state.SkipWithError(("load failed: " + name).c_str());
    return false;
}

// Every asset loaded once through the runtime loader with the bundles closed first.
void BM_RuntimeLoaderSyncCold(benchmark::State& state) {
    const Content& c = LoadContent();
    FreshEngine();
    ResMgr::RuntimeResLoader loader;
    loader.Init();
    auto manager = ResMgr::AssetBundleManager::Instance();
    for (auto _ : state) {
        for (const auto& name : c.names)
            if (!Loaded(state, loader.LoadAssetOfType(name, {}), name)) break;
        state.PauseTiming();
        loader.UnLoadAll();
        manager->UnLoadAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.names.size()));
    FreshEngine();
}

// Peer: the same opens and reads straight on engine bundles.
void BM_EngineBundlesSyncCold(benchmark::State& state) {
    const Content& c = LoadContent();
    FreshEngine();
    const uint64_t offset = ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH;
    std::vector<std::shared_ptr<engine::AssetBundle>> open(c.bundleFiles.size());
    for (auto _ : state) {
        for (size_t i = 0; i < c.names.size(); ++i) {
            auto& bundle = open[static_cast<size_t>(c.bundleOf[i])];
            if (!bundle) bundle = engine::AssetBundle::LoadFromFile(c.bundleFiles[static_cast<size_t>(c.bundleOf[i])], 0, offset);
            if (!bundle || !Loaded(state, bundle->LoadAsset(c.names[i]), c.names[i])) break;
        }
        state.PauseTiming();
        for (auto& bundle : open) {
            if (bundle) bundle->Unload(true);
            bundle.reset();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.names.size()));
    FreshEngine();
}

// Every asset already held: each load is a cached hit that takes and gives back one handle.
void BM_RuntimeLoaderSyncWarm(benchmark::State& state) {
    const Content& c = LoadContent();
    FreshEngine();
    ResMgr::RuntimeResLoader loader;
    loader.Init();
    for (const auto& name : c.names)
        if (!Loaded(state, loader.LoadAssetOfType(name, {}), name)) return;
    for (auto _ : state) {
        for (const auto& name : c.names)
            if (!Loaded(state, loader.LoadAssetOfType(name, {}), name)) break;
        for (const auto& name : c.names) loader.UnLoadAsset(name);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.names.size()));
    loader.UnLoadAll();
    FreshEngine();
}

// Peer: cached reads from bundles kept open.
void BM_EngineBundlesSyncWarm(benchmark::State& state) {
    const Content& c = LoadContent();
    FreshEngine();
    std::vector<std::shared_ptr<engine::AssetBundle>> open;
    for (const auto& file : c.bundleFiles) {
        open.push_back(engine::AssetBundle::LoadFromFile(file, 0, ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH));
        if (!open.back()) {
            state.SkipWithError(("open failed: " + file).c_str());
            return;
        }
        open.back()->LoadAllAssets();
    }
    for (auto _ : state) {
        for (size_t i = 0; i < c.names.size(); ++i)
            if (!Loaded(state, open[static_cast<size_t>(c.bundleOf[i])]->LoadAsset(c.names[i]), c.names[i])) break;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.names.size()));
    FreshEngine();
}

// 1,000 loaded bundles held by a resource each, so the sweep visits them all and keeps them.
const Content& SweepContent() {
    static Content content = WriteContent("sweep", kSweepBundles, 1);
    UseContent(content);
    return content;
}

// Null (with the benchmark stopped) when a bundle fails to load.
std::shared_ptr<ResMgr::AssetBundleManager> ManagerWithLoadedBundles(benchmark::State& state, bool held) {
    SweepContent();
    FreshEngine();
    auto manager = ResMgr::AssetBundleManager::Instance();
    for (int b = 0; b < kSweepBundles; ++b) {
        const std::string name = "bench/b" + std::to_string(b) + ResMgr::ResConfig::ABExtName;
        auto loader = manager->LoadAssetBundle(name, nullptr);
        if (!loader || !loader->Bundle()) {
            state.SkipWithError(("bundle load failed: " + name).c_str());
            return nullptr;
        }
        if (held) loader->AddRefResData("x");
    }
    return manager;
}

// One sweep over 1,000 held bundles (none is idle).
void BM_SweepOnce1000Held(benchmark::State& state) {
    auto manager = ManagerWithLoadedBundles(state, true);
    if (!manager) return;
    for (auto _ : state) manager->UpdateAssetBundles();
    if (manager->BundleMap().size() != kSweepBundles) state.SkipWithError("held bundles were closed");
    state.SetItemsProcessed(state.iterations() * kSweepBundles);
    FreshEngine();
}

// One sweep over 1,000 idle bundles whose life never runs out (each is counted down).
void BM_SweepOnce1000Idle(benchmark::State& state) {
    auto manager = ManagerWithLoadedBundles(state, false);
    if (!manager) return;
    for (const auto& [path, loader] : manager->BundleMap()) loader->SetLifeTime(1 << 30);
    for (auto _ : state) manager->UpdateAssetBundles();
    if (manager->BundleMap().size() != kSweepBundles) state.SkipWithError("idle bundles were closed early");
    state.SetItemsProcessed(state.iterations() * kSweepBundles);
    FreshEngine();
}

// Engine frames at 50 fps with the manager sweeping 1,000 held bundles once a second.
void BM_FrameWithManager1000(benchmark::State& state) {
    auto manager = ManagerWithLoadedBundles(state, true);
    if (!manager) return;
    manager->Init();
    for (auto _ : state) engine::Engine::Step(0.02);
    FreshEngine();
}

// Peer: engine frames with nothing loaded.
void BM_FrameWithoutManager(benchmark::State& state) {
    FreshEngine();
    for (auto _ : state) engine::Engine::Step(0.02);
    FreshEngine();
}

// A bundle of 4,000 entries, for the in-bundle name lookup.
const Content& WideContent() {
    static Content content = WriteContent("wide", 1, 4000);
    UseContent(content);
    return content;
}

// LoadAsset of cached assets by name (exact) and by stem in another case, across 4,000 entries:
// the name lookup is the cost, the asset itself is held.
void BM_BundleNameLookup4000(benchmark::State& state) {
    const Content& c = WideContent();
    FreshEngine();
    auto bundle = engine::AssetBundle::LoadFromFile(c.bundleFiles[0], 0, ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH);
    if (!bundle || bundle->LoadAllAssets().size() != c.names.size()) {
        state.SkipWithError("wide bundle did not load");
        return;
    }
    std::vector<std::string> exact, folded;
    for (size_t i = 0; i < c.names.size(); i += 97) {
        exact.push_back(c.names[i] + ".txt");
        std::string upper = c.names[i];
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        folded.push_back(upper);
    }
    size_t at = 0;
    for (auto _ : state) {
        const size_t i = at++ % exact.size();
        if (!Loaded(state, bundle->LoadAsset(exact[i]), exact[i]) || !Loaded(state, bundle->LoadAsset(folded[i]), folded[i]))
            break;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    FreshEngine();
}

// Opening and unloading one more bundle while the 1,000 sweep bundles are open on the engine.
void BM_BundleOpenWith1000Loaded(benchmark::State& state) {
    const Content& c = SweepContent();
    FreshEngine();
    const uint64_t offset = ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH;
    std::vector<std::shared_ptr<engine::AssetBundle>> open;
    for (size_t b = 1; b < c.bundleFiles.size(); ++b) {
        open.push_back(engine::AssetBundle::LoadFromFile(c.bundleFiles[b], 0, offset));
        if (!open.back()) {
            state.SkipWithError("sweep bundle did not load");
            return;
        }
    }
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(c.bundleFiles[0], 0, offset);
        if (!bundle) {
            state.SkipWithError("open failed");
            break;
        }
        bundle->Unload(true);
    }
    FreshEngine();
}

// Opening (and unloading) one bundle of 20 entries with its CRC given, as the bundle manager does
// for downloaded bundles, and without one: the first checks the bytes, the second has libzip
// check the archive's consistency instead.
void BundleOpen(benchmark::State& state, bool withCrc) {
    const Content& c = LoadContent();
    FreshEngine();
    const uint64_t offset = ResMgr::ResConfig::BUNDLE_PREFIX_LENGTH;
    uint32_t crc = 0;
    std::string error;
    if (withCrc && !engine::AssetBundleCrc::OfFile(c.bundleFiles[0], offset, &crc, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(c.bundleFiles[0], crc, offset);
        if (!bundle) {
            state.SkipWithError("open failed");
            break;
        }
        bundle->Unload(true);
    }
    FreshEngine();
}
void BM_BundleOpenWithCrc(benchmark::State& state) { BundleOpen(state, true); }
void BM_BundleOpenWithoutCrc(benchmark::State& state) { BundleOpen(state, false); }

BENCHMARK(BM_BundleOpenWithCrc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleOpenWithoutCrc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleNameLookup4000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BundleOpenWith1000Loaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuntimeLoaderSyncCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBundlesSyncCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuntimeLoaderSyncWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineBundlesSyncWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SweepOnce1000Held)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SweepOnce1000Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithManager1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutManager)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
