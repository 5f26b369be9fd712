#pragma once
// The engine log. Any thread may write; sinks (console, file) see every line at once on the
// writing thread, while log-message listeners are called on the main thread only: lines written
// elsewhere wait in a locked queue until the frame loop calls DispatchPending.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Debug {
public:
    static void Describe(auto& d) {
        d.Class("engine.Debug", "The engine log");
        d.StaticFunction("Log", "logs a message", [](std::string_view m) { Debug::Log(m); });
        d.StaticFunction("LogWarning", "logs a warning", [](std::string_view m) { Debug::LogWarning(m); });
        d.StaticFunction("LogError", "logs an error", [](std::string_view m) { Debug::LogError(m); });
    }
    using Sink = std::function<void(LogType, const std::string& message)>;
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType)>;

    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
    static void LogError(std::string_view message) { Write(LogType::Error, message); }
    static void LogException(std::string_view message) { Write(LogType::Exception, message); }
    static void LogAssert(std::string_view message) { Write(LogType::Assert, message); }
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Sinks receive every line on the writing thread; they must be thread-safe. Returns an id.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The log-message event: listeners run on the main thread. Returns an id.
    static int AddLogMessageListener(Listener listener);
    static void RemoveLogMessageListener(int id);

    // Delivers lines queued by other threads; the frame loop calls it once per frame.
    static void DispatchPending();
    // The thread whose lines are delivered at once; the engine sets it when it starts.
    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
    // Drops sinks, listeners and queued lines (tests, restart of a headless engine).
    static void ResetForTests();
};

}  // namespace engine
