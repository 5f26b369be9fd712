#pragma once
// Our crash-reporting layer, called in the published order: Init with the application id and
// the reports folder, SetDebugMode, EnableUncaughtExceptionHandler, then ReportHandledException
// for errors the application catches. Every report is a text file in the reports folder:
// "exception-<unix ms>-<n>.txt" for handled reports and uncaught C++ exceptions,
// "crash-<pid>-<n>.txt" for fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), which the
// handler writes with async-signal-safe calls only (a backtrace of raw frames and their
// symbols), then it tells stderr where the report is and lets the signal's default action run.
//
// Threads: Init, SetDebugMode and EnableUncaughtExceptionHandler on the main thread, before
// other threads crash; ReportHandledException from any thread.

#include <functional>
#include <optional>
#include <string>

namespace crash {

class CrashReporter {
public:
    // Creates the reports folder; false (with an error log) when it cannot be created.
    static bool Init(const std::string& appId, const std::string& reportsDir);
    static bool IsInitialized();
    // Debug mode: every report written is also noted in the log.
    static void SetDebugMode(bool on);
    // Installs the fatal-signal handler (on an alternate stack, so a stack overflow still
    // reports) and the handler for C++ exceptions nobody catches. Needs Init first.
    static bool EnableUncaughtExceptionHandler();
    // Writes one report (atomically); the file's path, or nullopt before Init or on a write error.
    static std::optional<std::string> ReportHandledException(const std::string& title, const std::string& message,
                                                             const std::string& stack);
    // Called with each handled report's path once it is written (`marlin run` prints it).
    static void SetReportListener(std::function<void(const std::string& path)> listener);
    static std::string ReportsDir();
    // Restores the signal dispositions and forgets the set-up (tests).
    static void ResetForTests();
};

}  // namespace crash
