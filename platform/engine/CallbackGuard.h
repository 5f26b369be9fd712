#pragma once
// Runs a callback into framework or script code and turns an escaping exception into an
// exception log line, so one faulty behaviour cannot stop the frame loop. Main thread only.

#include <exception>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"

namespace engine {

template <class F>
bool GuardedCall(std::string_view where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(std::string(where) + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(where) + ": unknown exception");
    }
    return false;
}

}  // namespace engine
