/*
 * Adds a sink to the engine's debug log on construction and removes it on destruction, so a test
 * sees just the lines written during the object's scope. The sink appends under a mutex, and the
 * queries work on the copy that Lines() takes, so other threads may log while a test is asking.
 */
#pragma once
// Test helper for the pool and dispatch tests: records engine log lines written while it lives.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

class ObjectPoolLogCapture {
public:
    struct Line {
        engine::LogType type;
        std::string text;
    };

    ObjectPoolLogCapture() {
        id_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({type, message});
        });
    }
    ~ObjectPoolLogCapture() { engine::Debug::RemoveSink(id_); }
    // The sink captures this, and id_ stands for one registration. A copy would remove that same
    // id a second time.
    ObjectPoolLogCapture(const ObjectPoolLogCapture&) = delete;
    ObjectPoolLogCapture& operator=(const ObjectPoolLogCapture&) = delete;

    std::vector<Line> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    int Count(engine::LogType type, const std::string& text) {
        auto lines = Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.type == type && l.text == text;
        }));
    }
    bool Contains(engine::LogType type, const std::string& fragment) {
        for (const auto& l : Lines())
            if (l.type == type && l.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    size_t Size() { return Lines().size(); }

private:
    std::mutex mutex_;  // guards: lines_
    std::vector<Line> lines_;
    int id_ = 0;
};
