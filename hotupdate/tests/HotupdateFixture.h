#pragma once
// Fixture of the hot-update tests: the core fixture (fresh engine and singletons, scratch paths,
// captured log lines) with UpdateConfigs pointing at its data and package directories, no
// stored preferences and no version records, plus helpers to write files and file lists and
// to step frames.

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
#include "app/tests/CoreTestFixture.h"
#include "tools/publish/FileListBundle.h"

namespace hotupdate_testing {

namespace fs = std::filesystem;

class HotupdateTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        ResUpdate::UpdateConfigs::PersistentDataPath = GameLogic::AppConst::PersistentDataPath;
        ResUpdate::UpdateConfigs::StreamPath = GameLogic::AppConst::StreamPath;
        fs::create_directories(DataDir());
        fs::create_directories(PackageDir());
        ForgetVersionRecords();
    }

    void TearDown() override {
        ForgetVersionRecords();
        CoreTest::TearDown();
    }

    static void ForgetVersionRecords() {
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

    int CountLogs(engine::LogType type, const std::string& part) { return CoreTest::CountLogs(type, part); }
    // Lines of any type that contain `part`.
    int CountLogs(const std::string& part) {
        int n = 0;
        for (auto type : {engine::LogType::Log, engine::LogType::Warning, engine::LogType::Error})
            n += CoreTest::CountLogs(type, part);
        return n;
    }

private:
    int32_t lastId_ = 0;
};

}  // namespace hotupdate_testing
