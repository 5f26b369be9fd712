#pragma once
// A failure on the Java side of a call (no such class or method, wrong arguments, a Java
// exception): thrown to the caller of the bridge, as a Java exception crosses the bridge.

#include <stdexcept>
#include <string>

namespace android {

class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace android
