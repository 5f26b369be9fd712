#include "app/LogLevel.h"

#include <array>
#include <cctype>

namespace GameCore {

namespace {
constexpr std::array<const char*, 7> kNames = {"All", "Debug", "Info", "Warn", "Error", "Fatal", "Off"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    auto index = static_cast<int32_t>(level);
    return index >= 0 && index < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(index)] : "";
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(name, kNames[i])) return static_cast<LogLevel>(i);
    return std::nullopt;
}

}  // namespace GameCore
