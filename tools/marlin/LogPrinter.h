#pragma once
// Prints the engine log for the marlin command: coloured or plain as the caller decides,
// and optionally a copy to a log file. Lines may come from any thread.

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/engine/Debug.h"

namespace marlin_cli {

class LogPrinter {
public:
    // Starts printing to standard error (coloured when `colour`) and, when logFile is not
    // empty, appending plain lines to that file. Returns false when the file cannot open.
    bool Start(const std::string& logFile, bool quiet, bool colour);
    void Stop();
    ~LogPrinter() { Stop(); }

private:
    void Print(engine::LogType type, const std::string& message);

    std::mutex mutex_;  // guards the two streams below
    FILE* file_ = nullptr;
    bool colour_ = false;
    bool quiet_ = false;
    int sinkId_ = 0;
};

}  // namespace marlin_cli
