#pragma once
// The Java side as the bridge sees it: static and instance calls by method name, static fields.
// A real device would answer through JNI; SimulatedAndroid answers here. The bridge calls it
// on the main thread only; a failure is thrown as JavaException.

#include <string>
#include <vector>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"

namespace android {

class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue Call(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue GetStatic(const std::string& className, const std::string& field) = 0;
};

}  // namespace android
