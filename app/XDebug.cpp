/*
 * Turns argument lists into log text and sends it two ways. Errors and warnings go to the engine
 * log if the level allows, while l and lHide add time-stamped lines to logList, and l also passes
 * its line to BaseLogger. These entry points first call HookGestureOnce, which has the game
 * manager run UpdateLog every frame; UpdateLog follows the corner gesture and switches the level.
 * The state is static and the history has no lock, so lines must be added on the main thread.
 */
#include "app/XDebug.h"

#include <ctime>
#include <memory>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/CompositeFormat.h"
#include "app/GameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

namespace XDebug {
namespace {

constexpr const char* SEPARATOR = " , ";
// Must equal the length of SEPARATOR, since WithoutLastSeparator cuts off this many characters.
constexpr size_t SEPARATOR_LENGTH = 3;
constexpr const char* FULL_WIDTH_COLON = "\xEF\xBC\x9A";  // U+FF1A

Log::Clock& ClockSlot() {
    // A function-local static is built on first use, so logging from another static's initialiser
    // still finds it ready.
    static Log::Clock clock;
    return clock;
}

std::chrono::system_clock::time_point Now() {
    return ClockSlot() ? ClockSlot()() : std::chrono::system_clock::now();
}

// Weak, so the log does not keep a destroyed manager alive; an expired pointer tells
// HookGestureOnce to register again.
std::weak_ptr<GameLogic::GameManager>& HookedManager() {
    static std::weak_ptr<GameLogic::GameManager> manager;
    return manager;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string FourDigits(int v) {
    std::string s = std::to_string(v);
    while (s.size() < 4) s = "0" + s;
    return s;
}

std::string WithoutLastSeparator(std::string text) {
    // "1 , 2 , " becomes "1 , 2". The null list's "[NULL]   " ends in three spaces and so loses
    // exactly those.
    if (text.size() >= SEPARATOR_LENGTH) text.resize(text.size() - SEPARATOR_LENGTH);
    else text.clear();
    return text;
}

void AddLine(engine::Color color, const engine::ValueArray* args, bool hidden) {
    if (Log::isEnabled == -2) return;
    // The size is tested before the new line is added: with maxCount 2 the list grows to three
    // lines, and the next call empties it and starts again at one. A negative maxCount counts as
    // 0, as the cast would otherwise make it huge.
    if (Log::logList.size() > static_cast<size_t>(Log::maxCount < 0 ? 0 : Log::maxCount)) Log::clear();
    const std::string text = WithoutLastSeparator(Log::getFormatStr(args));
    std::string line = "[" + Log::FormatTime(Now(), hidden) + "] : " + text;
    Log::logList.push_back(LogInfo{line, color});
    if (!hidden && Log::isEnabled >= 0) GameCore::BaseLogger::Log(engine::Value(line));
}

bool Corner(double ratio, bool low) { return low ? ratio < 0.1 : ratio > 0.9; }

}  // namespace

std::string Log::getFormatStr(const engine::ValueArray* args) {
    if (!args) return "[NULL]   ";
    std::string out;
    for (const auto& arg : *args) {
        out += arg.IsNull() ? std::string("[NULL]") : GameCore::CompositeFormat::ToText(arg);
        out += SEPARATOR;
    }
    return out;
}

void Log::error(const engine::ValueArray* args) {
    HookGestureOnce();
    const std::string text = getFormatStr(args);
    // Higher levels let less through. The gesture is hooked before this return, so it is available
    // even while errors are silenced.
    if (GameCore::BaseLogger::level.load() > GameCore::LogLevel::Error) return;
    engine::Debug::LogError(text);
}

void Log::warning(const engine::ValueArray* args) {
    HookGestureOnce();
    const std::string text = getFormatStr(args);
    if (GameCore::BaseLogger::level.load() > GameCore::LogLevel::Warn) return;
    engine::Debug::LogWarning(text);
}

void Log::l(engine::Color color, const engine::ValueArray* args) {
    HookGestureOnce();
    AddLine(color, args, false);
}

void Log::lHide(const engine::ValueArray* args) {
    HookGestureOnce();
    AddLine(WHITE, args, true);
}

void Log::clear() { logList.clear(); }

void Log::UpdateLog() {
    if (isEnabled == -2) return;
    const double width = engine::Screen::width();
    const double height = engine::Screen::height();
    // Guards the divisions below against a screen without a size.
    if (width <= 0 || height <= 0) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const double xRatio = pointer.x / width;
    // The pointer's y counts from the bottom: at height 1000, y 50 gives 0.95, which counts as the
    // bottom corner.
    const double yFromTopRatio = (height - pointer.y) / height;
    if (engine::Input::GetMouseButtonDown(0) && Corner(xRatio, true) && Corner(yFromTopRatio, false)) {
        mIsDownOpenDebug = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (Corner(xRatio, false) && Corner(yFromTopRatio, true) && mIsDownOpenDebug) {
            // Any level other than All switches to All first, so from Warn it takes two gestures
            // to reach Error.
            const bool wasAll = GameCore::BaseLogger::level.load() == GameCore::LogLevel::All;
            GameCore::BaseLogger::level = wasAll ? GameCore::LogLevel::Error : GameCore::LogLevel::All;
            GameLogic::AppConst::isOpenTLog = !GameLogic::AppConst::isOpenTLog;
        }
        // Cleared on every release, so a press that ends elsewhere has to start again in the
        // bottom-left corner.
        mIsDownOpenDebug = false;
    }
}

void Log::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

std::string Log::FormatTime(std::chrono::system_clock::time_point moment, bool twelveHourHidden) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceSecond = moment - std::chrono::system_clock::from_time_t(seconds);
    // to_time_t may round up, which would make the difference negative; it is then taken as zero.
    if (sinceSecond.count() < 0) sinceSecond = {};
    // Counts units of 100 microseconds: 123456 µs gives 1234, and 5600 µs gives 56, printed as
    // 0056.
    const int tenThousandths = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(sinceSecond).count() / 100 % 10000);
    if (!twelveHourHidden) {
        return TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min) + ":" + TwoDigits(local.tm_sec) + ":" +
               FourDigits(tenThousandths);
    }
    // Hours 0 and 12 both show as 12, and 15 shows as 03.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return TwoDigits(hour12) + ":" + TwoDigits(local.tm_min) + FULL_WIDTH_COLON + TwoDigits(local.tm_sec) +
           FULL_WIDTH_COLON + FourDigits(tenThousandths);
}

void Log::HookGestureOnce() {
    if (isEnabled == -2 || !engine::Debug::IsMainThread()) return;
    // While the hooked manager lives, its callback is in place; without this check every log call
    // would add another UpdateLog per frame.
    if (engine::IsAlive(HookedManager().lock())) return;
    auto manager = GameLogic::GameManager::Instance();
    if (!manager) return;
    manager->AddUpdateEvent(engine::MakeCallable([](const engine::ValueArray&) {
        UpdateLog();
        return engine::Value();
    }));
    // Stored only after registration, so when no manager was available the next log call tries
    // again.
    HookedManager() = manager;
}

}  // namespace XDebug
