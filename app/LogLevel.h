#pragma once
// Severity threshold of BaseLogger: lower values let more lines through.

#include <cstdint>
#include <optional>
#include <string_view>

namespace GameCore {

enum class LogLevel : int32_t { All = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5, Off = 6 };

// The member's name ("All" ... "Off"), or "" for a value outside the enumeration.
const char* LogLevelName(LogLevel level);
// Matches a member name ignoring letter case; nullopt when none matches.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

}  // namespace GameCore
