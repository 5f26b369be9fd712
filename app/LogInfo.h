#pragma once
// One line of XDebug's in-memory history: the formatted text and the colour it was logged with.
// Plain value; any thread.

#include <string>

#include "platform/engine/Color.h"

namespace XDebug {

struct LogInfo {
    std::string str;
    engine::Color color;
};

}  // namespace XDebug
