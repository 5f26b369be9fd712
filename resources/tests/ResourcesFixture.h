#pragma once
// Fixture of the loader tests: a fresh engine and singletons, scratch bundle folders, bundles
// written on demand with a matching path table, a scriptable background downloader, and the
// log lines written meanwhile.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/Util.h"
#include "app/BehaviourSingleton.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "resources/AssetBundleManager.h"
#include "resources/BundleDownloadQueries.h"
#include "resources/ResMgrResourcesManager.h"
#include "resources/ResourcePathConfig.h"
#include "resources/RuntimeResLoader.h"
#include "resources/tests/ResourceTestFiles.h"

namespace restest {

// A bundle of the test content: name without extension, dependency names without extension,
// and its entries (file name with extension -> bytes).
struct BundleSpec {
    std::string name;
    std::vector<std::string> dependencies;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Background downloader under the test's control: names listed in `pending` are "queued";
// Complete(name) runs the waiters as a finished download would.
class FakeDownloads : public ResMgr::BundleDownloadQueries {
public:
    bool IsHaveDownload(const std::string& name) override { return pending.count(name) > 0; }
    void MoveThredad(const std::vector<std::string>& names) override { moved.insert(moved.end(), names.begin(), names.end()); }
    void DownloadABAsync(const std::string& name, std::function<void()> onComplete) override {
        waiters[name].push_back(std::move(onComplete));
    }
    std::string getABFullPath(const std::string& name) override { return ResMgr::ResConfig::PersistentDataPath + name; }
    void AddBundle(const std::string& name) override { added.push_back(name); }

    void Complete(const std::string& name) {
        pending.erase(name);
        auto callbacks = std::move(waiters[name]);
        waiters.erase(name);
        for (auto& cb : callbacks) cb();
    }

    std::map<std::string, bool> pending;
    std::vector<std::string> moved;
    std::vector<std::string> added;
    std::map<std::string, std::vector<std::function<void()>>> waiters;
};

class ResourcesTest : public BundleFolders {
protected:
    void SetUp() override {
        BundleFolders::SetUp();
        ResetWorld();
        savedDebug_ = GameCore::BaseLogger::isDebug;
        GameCore::BaseLogger::isDebug = true;
        sink_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            std::lock_guard lock(mutex_);
            logs_.emplace_back(type, message);
        });
    }
    void TearDown() override {
        ResetWorld();
        engine::Debug::RemoveSink(sink_);
        GameCore::BaseLogger::isDebug = savedDebug_;
        BundleFolders::TearDown();
    }

    static void ResetWorld() {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        ResMgr::BundleDownloadQueries::Install(nullptr);
        GameLogic::Util::scriptCaller.Install(nullptr);
    }

    // Writes every bundle into `folder` and returns the table describing them. Entry names
    // become logical names (file name without extension).
    std::shared_ptr<ResMgr::ResourcePathConfig> WriteContent(const std::vector<BundleSpec>& bundles,
                                                             const std::filesystem::path& folder) {
        auto table = std::make_shared<ResMgr::ResourcePathConfig>();
        ResMgr::ResourcePathConfig::OrderedMap<ResMgr::ResPathInfo> infos;
        ResMgr::ResourcePathConfig::OrderedMap<ResMgr::AssetBundleInfo> deps;
        std::vector<std::string> abNames;
        for (const auto& bundle : bundles) {
            const auto abIndex = static_cast<int32_t>(abNames.size());
            abNames.push_back(bundle.name);
            WriteBundle(folder / (bundle.name + ResMgr::ResConfig::ABExtName), bundle.entries);
            for (const auto& [file, bytes] : bundle.entries) {
                const auto dot = file.rfind('.');
                infos.emplace_back(file.substr(0, dot), ResMgr::ResPathInfo(file.substr(0, dot), file.substr(dot), 0, abIndex));
            }
            std::vector<std::string> depFiles;
            for (const auto& d : bundle.dependencies) depFiles.push_back(d + ResMgr::ResConfig::ABExtName);
            deps.emplace_back(bundle.name + ResMgr::ResConfig::ABExtName,
                              ResMgr::AssetBundleInfo(bundle.name + ResMgr::ResConfig::ABExtName, depFiles));
        }
        table->Init({"content"}, abNames, infos, deps);
        table->OnAfterDeserialize();
        return table;
    }
    // The same, plus the configuration bundle holding the table.
    std::shared_ptr<ResMgr::ResourcePathConfig> PublishContent(const std::vector<BundleSpec>& bundles,
                                                               const std::filesystem::path& folder) {
        auto table = WriteContent(bundles, folder);
        WriteBundle(folder / ResMgr::ResourcePathConfig::ConfigBundleFileName(),
                    {{std::string(ResMgr::ResourcePathConfig::ASSET_NAME) + ".asset", table->ToJson()}});
        return table;
    }

    std::shared_ptr<FakeDownloads> InstallFakeDownloads() {
        auto fake = std::make_shared<FakeDownloads>();
        ResMgr::BundleDownloadQueries::Install(fake);
        return fake;
    }

    static std::shared_ptr<ResMgr::AssetBundleManager> Manager() { return ResMgr::AssetBundleManager::Instance(); }
    // The runtime loader behind the resources manager (null before it is initialised in bundle mode).
    static ResMgr::RuntimeResLoader* Runtime() {
        auto mgr = ResMgr::ResourcesManager::Instance();
        return mgr && mgr->Loader() ? dynamic_cast<ResMgr::RuntimeResLoader*>(mgr->Loader()->Loader()) : nullptr;
    }
    static void Frames(int n, double dt = 0.02) { engine::Engine::StepFrames(n, dt); }

    size_t CountLogs(engine::LogType type, const std::string& part) {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& [t, m] : logs_) n += (t == type && m.find(part) != std::string::npos) ? 1 : 0;
        return n;
    }
    size_t CountErrors() {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& [t, m] : logs_) n += t == engine::LogType::Error ? 1 : 0;
        return n;
    }

    std::mutex mutex_;  // guards logs_
    std::vector<std::pair<engine::LogType, std::string>> logs_;
    int sink_ = 0;
    bool savedDebug_ = false;
};

}  // namespace restest
