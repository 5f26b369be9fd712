#pragma once
// The error a script function raised, thrown to a native caller that asked for failures to
// reach it (Callable::CallRaising) instead of having them reported and swallowed. what() is
// the script's message; the traceback is where it was raised. Any thread may hold one.

#include <stdexcept>
#include <string>

namespace engine {

class ScriptCallError : public std::runtime_error {
public:
    ScriptCallError(const std::string& message, std::string traceback)
        : std::runtime_error(message), traceback_(std::move(traceback)) {}
    const std::string& traceback() const { return traceback_; }

private:
    std::string traceback_;
};

}  // namespace engine
