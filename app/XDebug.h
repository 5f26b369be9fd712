#pragma once
// XDebug::Log: formats argument lists for the log, keeps an in-memory history of coloured lines
// and, once used, watches for the hidden corner gesture (press bottom-left, release top-right)
// that toggles between full and errors-only logging. Main thread only (error and warning may
// be called from other threads; they then write to the engine log without hooking the gesture).

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/LogInfo.h"
#include "platform/engine/Color.h"
#include "platform/engine/Value.h"

namespace XDebug {

class Log {
public:
    static constexpr engine::Color BLUE{0, 0, 1, 1};
    static constexpr engine::Color RED{1, 0, 0, 1};
    static constexpr engine::Color YELLOW{1, 1, 0, 1};
    static constexpr engine::Color WHITE{1, 1, 1, 1};
    static constexpr engine::Color GREEN{0, 1, 0, 1};
    static constexpr engine::Color BLACK{0, 0, 0, 1};

    // -2: history and gesture off; -1: history only; 0 or more: history and the engine log.
    static inline int32_t isEnabled = 1;
    static inline int32_t maxCount = INT32_MAX;
    static inline std::vector<LogInfo> logList;
    static inline bool mIsDownOpenDebug = false;

    // Each element's text followed by " , " ("[NULL] , " for null); a null array (nullptr)
    // gives "[NULL]   ".
    static std::string getFormatStr(const engine::ValueArray* args);
    static std::string getFormatStr(const engine::ValueArray& args) { return getFormatStr(&args); }

    // Written to the engine's error / warning log, separator included, while the logger level
    // lets errors / warnings through.
    static void error(const engine::ValueArray* args);
    static void error(const engine::ValueArray& args) { error(&args); }
    static void warning(const engine::ValueArray* args);
    static void warning(const engine::ValueArray& args) { warning(&args); }

    // A time-stamped history line ("[HH:mm:ss:ffff] : text"), also written as information
    // while isEnabled >= 0.
    static void l(const engine::ValueArray* args) { l(WHITE, args); }
    static void l(const engine::ValueArray& args) { l(WHITE, &args); }
    static void l(engine::Color color, const engine::ValueArray* args);
    static void l(engine::Color color, const engine::ValueArray& args) { l(color, &args); }
    // History only, with a 12-hour time stamp "hh:mm：ss：ffff" (full-width colons).
    static void lHide(const engine::ValueArray* args);
    static void lHide(const engine::ValueArray& args) { lHide(&args); }

    static void clear();
    // The gesture check; runs every frame as a game-manager callback once XDebug was used.
    static void UpdateLog();

    // The clock the time stamps read (local time); tests install a fixed one, null restores
    // the system clock.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock);
    // "HH:mm:ss:ffff" (24-hour) or "hh:mm：ss：ffff" (12-hour) of a moment in local time.
    static std::string FormatTime(std::chrono::system_clock::time_point moment, bool twelveHourHidden);

private:
    // First use registers UpdateLog with the game manager (creating it if needed); again after
    // that game manager is gone and a new one can be had.
    static void HookGestureOnce();
};

}  // namespace XDebug
