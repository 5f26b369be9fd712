#pragma once
// The level filter in front of the engine log. `level` and `isDebug` are atomics: the settings
// behaviour writes them on the main thread every frame while downloader threads read `isDebug`
// to decide on their diagnostic lines. Logging itself may be called from any thread (the
// engine log is thread-safe).

#include <atomic>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/LogLevel.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace GameCore {

class BaseLogger {
    // Keeps the variadic forms from wrapping an argument list that is already an array.
    template <class... Args>
    static constexpr bool IsOneArray =
        sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, engine::ValueArray> && ...);

public:
    static inline std::atomic<LogLevel> level{LogLevel::All};
    // Switches on other subsystems' verbose diagnostic lines; the logger itself ignores it.
    static inline std::atomic<bool> isDebug{false};

    // Information; written while level <= Info.
    static void Log(const engine::Value& content);
    // The headless engine log carries no context object; the context is accepted and unused.
    static void Log(const engine::Value& message, const engine::Object* context);
    // Composite format ("{0}"); a malformed format is written as it stands.
    static void LogFormat(std::string_view format, const engine::ValueArray& args);
    template <class... Args>
        requires(!IsOneArray<Args...>)
    static void LogFormat(std::string_view format, Args&&... args) {
        LogFormat(format, engine::ValueArray{engine::Value(std::forward<Args>(args))...});
    }

    // Warnings; written while level <= Warn.
    static void LogWarning(const engine::Value& message);
    static void LogWarning(const engine::Value& message, const engine::Object* context);
    static void LogWarningFormat(std::string_view format, const engine::ValueArray& args);
    template <class... Args>
        requires(!IsOneArray<Args...>)
    static void LogWarningFormat(std::string_view format, Args&&... args) {
        LogWarningFormat(format, engine::ValueArray{engine::Value(std::forward<Args>(args))...});
    }

    // Errors; written while level <= Error.
    static void LogError(const engine::Value& message);
    static void LogError(const engine::Value& message, const engine::Object* context);
    static void LogErrorFormat(std::string_view format, const engine::ValueArray& args);
    template <class... Args>
        requires(!IsOneArray<Args...>)
    static void LogErrorFormat(std::string_view format, Args&&... args) {
        LogErrorFormat(format, engine::ValueArray{engine::Value(std::forward<Args>(args))...});
    }

    // Information written whatever the level.
    static void LogL(const engine::Value& content);

    // Whether a line of `needed` severity passes the current level.
    static bool Allows(LogLevel needed);
};

}  // namespace GameCore
