#pragma once
// Fixture of the core tests: a fresh engine, fresh behaviour singletons, AppConst at its start
// values, engine paths inside a per-test scratch folder, and the log lines written meanwhile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/BehaviourSingleton.h"
#include "app/LuaConst.h"
#include "app/XDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WebRequest.h"
#include "tests/support/ScratchFolder.h"

namespace marlin::testing {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        UseScratchPaths();
        sink_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            std::lock_guard lock(mutex_);
            logs_.emplace_back(type, message);
        });
    }

    void TearDown() override {
        engine::Debug::RemoveSink(sink_);
        ResetWorld();
    }

    // Engine paths inside the scratch folder, and the values derived from them.
    void UseScratchPaths() {
        engine::Application::set_dataPath((root_ / "Data").string());
        engine::Application::set_persistentDataPath((root_ / "Persistent").string());
        engine::Application::set_streamingAssetsPath((root_ / "Data/StreamingAssets").string());
        engine::WebRequest::SetJarRoot((root_ / "Data/StreamingAssets").string());
        GameLogic::AppConst::ResetToStartValues();
        LuaConst::ResetToStartValues();
    }

    // A fresh engine within one test (files in the scratch folder stay).
    void FreshEngine() {
        ResetWorld();
        UseScratchPaths();
    }

    static void ResetWorld() {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        GameCore::BaseLogger::level = GameCore::LogLevel::All;
        GameCore::BaseLogger::isDebug = false;
        XDebug::Log::isEnabled = 1;
        XDebug::Log::maxCount = INT32_MAX;
        XDebug::Log::mIsDownOpenDebug = false;
        XDebug::Log::clear();
        XDebug::Log::SetClock(nullptr);
        engine::WebRequest::SetJarRoot("");
    }

    // Writes a file below the scratch folder (creating its folders); returns its path.
    std::string WriteFile(const std::string& relative, const std::string& content) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // A file in the packaged platform folder ("<streaming>/Android/<relative>").
    std::string WritePackaged(const std::string& relative, const std::string& content) {
        return WriteFile("Data/StreamingAssets/Android/" + relative, content);
    }

    int CountLogs(engine::LogType type, const std::string& part = "") {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [t, m] : logs_)
            if (t == type && m.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> Logs(engine::LogType type) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [t, m] : logs_)
            if (t == type) out.push_back(m);
        return out;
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

    ScratchFolder scratch_;
    const std::filesystem::path& root_ = scratch_.path();

private:
    int sink_ = 0;
    std::mutex mutex_;  // guards logs_
    std::vector<std::pair<engine::LogType, std::string>> logs_;
};

}  // namespace marlin::testing
