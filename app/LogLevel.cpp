/*
 * Converts log levels to names and back through one table indexed by the level's number, so the
 * names must stay in the order of the enum.
 */
#include "app/LogLevel.h"

#include <array>

#include "platform/engine/TextUtil.h"

namespace GameCore {

namespace {
constexpr std::array<const char*, 7> kNames = {"All", "Debug", "Info", "Warn", "Error", "Fatal", "Off"};
}  // namespace

const char* LogLevelName(LogLevel level) {
    auto index = static_cast<int32_t>(level);
    return index >= 0 && index < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(index)] : "";
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (engine::EqualsIgnoreCase(name, kNames[i])) return static_cast<LogLevel>(i);
    // Numbers are not accepted as names: "3" gives nullopt, "warn" gives Warn.
    return std::nullopt;
}

}  // namespace GameCore
