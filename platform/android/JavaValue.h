#pragma once
// One argument or result of a Java call: null, int, bool, float, String or an object handle.
// A value may be marked secret; the call log then shows it as "***". Any thread (a value type).

#include <cstdint>
#include <string>
#include <variant>

#include "platform/android/JavaObject.h"

namespace android {

class JavaValue {
public:
    JavaValue() = default;
    JavaValue(int32_t v) : value_(v) {}  // NOLINT: Java int
    JavaValue(bool v) : value_(v) {}     // NOLINT: Java boolean
    JavaValue(float v) : value_(v) {}    // NOLINT: Java float
    JavaValue(std::string v) : value_(std::move(v)) {}  // NOLINT: Java String
    JavaValue(const char* v) : value_(std::string(v)) {}  // NOLINT: Java String
    JavaValue(JavaObject v) : value_(std::move(v)) {}   // NOLINT: Java object
    // A string that the call log must not show (keys, tokens).
    static JavaValue Secret(std::string v);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsInt() const { return std::holds_alternative<int32_t>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsFloat() const { return std::holds_alternative<float>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsObject() const { return std::holds_alternative<JavaObject>(value_); }
    bool IsSecret() const { return secret_; }

    // The typed readings; a value of another kind throws JavaException naming `what`.
    int32_t AsInt(const std::string& what) const;
    bool AsBool(const std::string& what) const;
    float AsFloat(const std::string& what) const;
    // A null value reads as the empty string (a Java null String).
    std::string AsString(const std::string& what) const;
    JavaObject AsObject(const std::string& what) const;

    // For the call log: 12, true, "text", an object as <class#id>, a secret as ***.
    std::string ToLogText() const;
    const char* KindName() const;

private:
    std::variant<std::monostate, int32_t, bool, float, std::string, JavaObject> value_;
    bool secret_ = false;
};

}  // namespace android
