#pragma once
// A handle on a Java object held by the Java side: its class name and an id the Java side gave
// it. The default handle is Java's null. Any thread (a value type).

#include <cstdint>
#include <string>

namespace android {

struct JavaObject {
    std::string className;
    uint64_t id = 0;

    bool IsNull() const { return id == 0; }
    bool operator==(const JavaObject& other) const = default;
};

}  // namespace android
