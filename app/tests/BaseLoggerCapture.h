/*
 * The constructor registers an engine::Debug sink that appends each message with its type to a
 * locked list, and the destructor removes it by the id kept from AddSink.
 */
#pragma once
// Test helper: records every engine log line written while it lives.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"

class BaseLoggerCapture {
public:
    BaseLoggerCapture() {
        id_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(type, message);
        });
    }
    ~BaseLoggerCapture() { engine::Debug::RemoveSink(id_); }
    // The sink captures this, so a copy would share the id while its own list stayed unfed.
    BaseLoggerCapture(const BaseLoggerCapture&) = delete;
    BaseLoggerCapture& operator=(const BaseLoggerCapture&) = delete;

    std::vector<std::pair<engine::LogType, std::string>> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    std::mutex mutex_;  // guards lines_
    std::vector<std::pair<engine::LogType, std::string>> lines_;
    int id_ = 0;
};
