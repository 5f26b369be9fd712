#pragma once
// Fixture of the hot-update tests: a fresh engine and fresh singletons, AppConst at its start
// values with the engine paths in a per-test scratch folder (data directory ".../Persistent/
// Android/", package directory ".../Package/Android/"), UpdateConfigs pointing there, the log
// lines written meanwhile, and helpers to write files, file lists and step frames.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/BehaviourSingleton.h"
#include "app/Util.h"
#include "hotupdate/ResourceFiles.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/VersionManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "tools/publish/FileListBundle.h"

namespace hotupdate_testing {

namespace fs = std::filesystem;

class HotupdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(MARLIN_BINARY_DIR) / "hotupdate_tests" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Persistent/Android");
        fs::create_directories(root_ / "Package/Android");
        engine::Application::set_dataPath((root_ / "Package").string());
        engine::Application::set_persistentDataPath((root_ / "Persistent").string());
        engine::Application::set_streamingAssetsPath((root_ / "Package").string());
        engine::PlayerPrefs::DeleteAll();
        GameLogic::AppConst::ResetToStartValues();
        ResUpdate::UpdateConfigs::PersistentDataPath = GameLogic::AppConst::PersistentDataPath;
        ResUpdate::UpdateConfigs::StreamPath = GameLogic::AppConst::StreamPath;
        sink_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            std::lock_guard lock(mutex_);
            logs_.emplace_back(type, message);
        });
    }

    void TearDown() override {
        engine::Debug::RemoveSink(sink_);
        ResetWorld();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static void ResetWorld() {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        GameCore::BaseLogger::level = GameCore::LogLevel::All;
        GameCore::BaseLogger::isDebug = false;
        auto* versions = GameLogic::VersionManager::Instance();
        versions->internalVersion.reset();
        versions->externalVersion.reset();
    }

    std::string DataDir() const { return ResUpdate::UpdateConfigs::PersistentDataPath; }
    std::string PackageDir() const { return ResUpdate::UpdateConfigs::StreamPath; }

    static void Write(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return std::move(bytes).str();
    }
    static bool Exists(const std::string& path) { return fs::exists(path); }

    // Writes a data-directory file and returns its list entry.
    ResUpdate::ResourceFile DataFile(const std::string& name, const std::string& content) {
        Write(DataDir() + name, content);
        return Entry(name, content);
    }
    // The list entry of a file with that content (digest as the client computes it).
    ResUpdate::ResourceFile Entry(const std::string& name, const std::string& content) {
        const std::string scratch = (root_ / "digest.tmp").string();
        Write(scratch, content);
        ResUpdate::ResourceFile entry;
        entry.id = ++lastId_;
        entry.fileName = name;
        entry.crc = GameLogic::Util::hash64file(scratch);
        entry.size = static_cast<int64_t>(content.size());
        fs::remove(scratch);
        return entry;
    }
    static void WriteList(const std::string& path, const std::vector<ResUpdate::ResourceFile>& files) {
        ResUpdate::ResourceFiles list;
        list.files = files;
        list.version = "1.0.0";
        std::string error;
        ASSERT_TRUE(marlin_publish::FileListBundle::Write(path, list, &error)) << error;
    }
    void WriteServerList(const std::vector<ResUpdate::ResourceFile>& files) {
        WriteList(DataDir() + ResUpdate::UpdateConfigs::FILES(), files);
    }
    void WritePackagedList(const std::vector<ResUpdate::ResourceFile>& files) {
        WriteList(PackageDir() + ResUpdate::UpdateConfigs::FILES(), files);
    }
    void WritePackagedRecord(const std::string& json) {
        Write(PackageDir() + GameLogic::VersionManager::PACKAGED_RECORD, json);
        GameLogic::VersionManager::Instance()->InitVersions();
    }

    static void Frames(int n) { engine::Engine::StepFrames(n, 0.02); }
    // Steps frames (sleeping a little between them) until `done` or ten seconds pass.
    static bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::Step(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int CountLogs(engine::LogType type, const std::string& part) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [t, m] : logs_)
            if (t == type && m.find(part) != std::string::npos) ++n;
        return n;
    }
    int CountLogs(const std::string& part) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [t, m] : logs_)
            if (m.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string AllLogs() {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& [t, m] : logs_) all += std::string(engine::LogTypeName(t)) + ": " + m + "\n";
        return all;
    }
    void ClearLogs() {
        std::lock_guard lock(mutex_);
        logs_.clear();
    }

    fs::path root_;

private:
    int sink_ = 0;
    int32_t lastId_ = 0;
    std::mutex mutex_;  // guards logs_
    std::vector<std::pair<engine::LogType, std::string>> logs_;
};

}  // namespace hotupdate_testing
