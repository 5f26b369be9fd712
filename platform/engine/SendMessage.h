#pragma once
// Sends a string to a named scene object: how the platform side (the simulated Android
// activity, the SDK) answers the framework. Main thread only.

#include <string>
#include <string_view>

namespace engine {

// Finds the active object named objectName and calls the handlers registered under `method`
// on its behaviours. Unknown object or method: a warning log and false.
bool SendMessage(std::string_view objectName, std::string_view method, const std::string& arg);

}  // namespace engine
