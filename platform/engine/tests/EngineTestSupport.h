#pragma once
// Shared fixture of the engine tests: a fresh engine per test and the log lines it wrote.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        sink_ = Debug::AddSink([this](LogType type, const std::string& message) {
            std::lock_guard lock(mutex_);
            logs_.emplace_back(type, message);
        });
    }
    void TearDown() override {
        Engine::Reset();
        Debug::RemoveSink(sink_);
    }

    // Lines of one type containing `part`.
    int CountLogs(LogType type, const std::string& part = "") {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [t, m] : logs_)
            if (t == type && m.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string AllLogs() {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& [t, m] : logs_) all += std::string(LogTypeName(t)) + ": " + m + "\n";
        return all;
    }

private:
    int sink_ = 0;
    std::mutex mutex_;  // guards logs_
    std::vector<std::pair<LogType, std::string>> logs_;
};

}  // namespace engine::testing
