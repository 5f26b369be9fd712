/*
 * Filters log lines by severity and turns values or composite formats into the text handed to the
 * engine log. Plain messages go through WriteIf, while the format variants ask Allows first and
 * then build their text with FormatOrRaw. LogL alone skips the filter.
 */
#include "app/BaseLogger.h"

#include "app/CompositeFormat.h"
#include "platform/engine/Debug.h"

namespace GameCore {

namespace {
// The text is already built when it arrives, so a filtered plain message still costs its
// conversion.
void WriteIf(LogLevel needed, engine::LogType type, std::string_view text) {
    if (BaseLogger::Allows(needed)) engine::Debug::Write(type, text);
}

std::string FormatOrRaw(std::string_view format, const engine::ValueArray& args) {
    // An argument index out of range fails as well: "{1}" with a single argument is logged as
    // "{1}", so the message is not lost.
    auto text = CompositeFormat::Format(format, args);
    return text ? std::move(*text) : std::string(format);
}
}  // namespace

bool BaseLogger::Allows(LogLevel needed) {
    // Relaxed order is enough because no other data is published through the level.
    return static_cast<int32_t>(level.load(std::memory_order_relaxed)) <= static_cast<int32_t>(needed);
}

void BaseLogger::Log(const engine::Value& content) {
    WriteIf(LogLevel::Info, engine::LogType::Log, CompositeFormat::ToText(content));
}

void BaseLogger::Log(const engine::Value& message, const engine::Object*) { Log(message); }

// Checking before formatting spares the work for lines that would be dropped.
void BaseLogger::LogFormat(std::string_view format, const engine::ValueArray& args) {
    if (Allows(LogLevel::Info)) engine::Debug::Log(FormatOrRaw(format, args));
}

void BaseLogger::LogWarning(const engine::Value& message) {
    WriteIf(LogLevel::Warn, engine::LogType::Warning, CompositeFormat::ToText(message));
}

void BaseLogger::LogWarning(const engine::Value& message, const engine::Object*) { LogWarning(message); }

void BaseLogger::LogWarningFormat(std::string_view format, const engine::ValueArray& args) {
    if (Allows(LogLevel::Warn)) engine::Debug::LogWarning(FormatOrRaw(format, args));
}

void BaseLogger::LogError(const engine::Value& message) {
    WriteIf(LogLevel::Error, engine::LogType::Error, CompositeFormat::ToText(message));
}

void BaseLogger::LogError(const engine::Value& message, const engine::Object*) { LogError(message); }

void BaseLogger::LogErrorFormat(std::string_view format, const engine::ValueArray& args) {
    if (Allows(LogLevel::Error)) engine::Debug::LogError(FormatOrRaw(format, args));
}

void BaseLogger::LogL(const engine::Value& content) { engine::Debug::Log(CompositeFormat::ToText(content)); }

}  // namespace GameCore
