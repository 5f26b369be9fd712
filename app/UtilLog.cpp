/*
 * Thin logging entry points: Log passes its array on unchanged, while LogWarning and LogError wrap
 * their string as a one-element array because XDebug::Log takes argument lists.
 */
#include "app/BaseLogger.h"
#include "app/Util.h"
#include "app/XDebug.h"

namespace GameLogic {

void Util::Log(const engine::ValueArray& pars) { XDebug::Log::l(pars); }

void Util::LogWarning(std::string_view str) { XDebug::Log::warning(engine::ValueArray{engine::Value(str)}); }

void Util::LogError(std::string_view str) { XDebug::Log::error(engine::ValueArray{engine::Value(str)}); }

void Util::SetLogLevel(int32_t level) { GameCore::BaseLogger::level = static_cast<GameCore::LogLevel>(level); }

}  // namespace GameLogic
