/*
 * Writes engine log lines, each with a tag for its type, to standard error and, if asked, to a
 * file. Start registers Print as a log sink, and Stop unregisters it before closing the file. One
 * mutex keeps lines from different threads from mixing.
 */
#include "tools/marlin/LogPrinter.h"

namespace marlin_cli {

namespace {
// An empty string means no colour; Print tests for it and then leaves out the reset code as well.
const char* Colour(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception:
        case engine::LogType::Assert: return "\033[31m";
        case engine::LogType::Warning: return "\033[33m";
        case engine::LogType::Log: return "";
    }
    return "";
}

const char* Tag(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error: return "error";
        case engine::LogType::Assert: return "assert";
        case engine::LogType::Warning: return "warning";
        case engine::LogType::Log: return "log";
        case engine::LogType::Exception: return "exception";
    }
    return "log";
}
}  // namespace

bool LogPrinter::Start(const std::string& logFile, bool quiet, bool colour) {
    quiet_ = quiet;
    colour_ = colour;
    if (!logFile.empty()) {
        file_ = std::fopen(logFile.c_str(), "a");
        // No sink is registered yet, so a failed Start leaves nothing for Stop to undo.
        if (!file_) return false;
    }
    sinkId_ = engine::Debug::AddSink([this](engine::LogType type, const std::string& message) { Print(type, message); });
    return true;
}

void LogPrinter::Stop() {
    // The sink goes before the file is closed. Resetting the id and the file pointer lets the
    // destructor call Stop again without effect.
    if (sinkId_) engine::Debug::RemoveSink(sinkId_);
    sinkId_ = 0;
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void LogPrinter::Print(engine::LogType type, const std::string& message) {
    std::lock_guard lock(mutex_);
    // Quiet drops only plain log lines, and only from standard error; the file gets every line.
    bool important = type != engine::LogType::Log;
    if (!quiet_ || important) {
        if (colour_ && *Colour(type))
            std::fprintf(stderr, "%s[%s] %s\033[0m\n", Colour(type), Tag(type), message.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", Tag(type), message.c_str());
    }
    if (file_) {
        std::fprintf(file_, "[%s] %s\n", Tag(type), message.c_str());
        std::fflush(file_);
    }
}

}  // namespace marlin_cli
