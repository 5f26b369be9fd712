/*
 * Reads a tagged Java value back as a C++ type or turns it into text for the log. Each typed read
 * checks the kind first and reports a mismatch through one shared helper that throws. Two
 * conversions are let through: null reads as an empty string or a null handle, and an int reads as
 * a float.
 */
#include "platform/android/JavaValue.h"

#include "platform/android/JavaException.h"

namespace android {

JavaValue JavaValue::Secret(std::string v) {
    JavaValue value(std::move(v));
    value.secret_ = true;
    return value;
}

const char* JavaValue::KindName() const {
    // Indexed by the variant's active alternative, so the order must follow the declaration of
    // value_: 0 is the empty state, 4 the String.
    static const char* const names[] = {"null", "int", "boolean", "float", "String", "object"};
    return names[value_.index()];
}

namespace {

[[noreturn]] void WrongKind(const std::string& what, const char* wanted, const char* got) {
    throw JavaException(what + ": expected " + wanted + ", got " + got);
}

}  // namespace

int32_t JavaValue::AsInt(const std::string& what) const {
    if (!IsInt()) WrongKind(what, "int", KindName());
    return std::get<int32_t>(value_);
}

bool JavaValue::AsBool(const std::string& what) const {
    if (!IsBool()) WrongKind(what, "boolean", KindName());
    return std::get<bool>(value_);
}

float JavaValue::AsFloat(const std::string& what) const {
    // An int widens here, so 3 reads as 3.0f; beyond 2^24 in magnitude the result may be rounded.
    // AsInt does not accept a float in return.
    if (IsInt()) return static_cast<float>(std::get<int32_t>(value_));
    if (!IsFloat()) WrongKind(what, "float", KindName());
    return std::get<float>(value_);
}

std::string JavaValue::AsString(const std::string& what) const {
    if (IsNull()) return {};
    if (!IsString()) WrongKind(what, "String", KindName());
    return std::get<std::string>(value_);
}

JavaObject JavaValue::AsObject(const std::string& what) const {
    if (IsNull()) return {};
    if (!IsObject()) WrongKind(what, "object", KindName());
    return std::get<JavaObject>(value_);
}

std::string JavaValue::ToLogText() const {
    // Tested before the kind, so no branch below can print the text of a secret.
    if (secret_) return "***";
    switch (value_.index()) {
        case 0: return "null";
        case 1: return std::to_string(std::get<int32_t>(value_));
        case 2: return std::get<bool>(value_) ? "true" : "false";
        // std::to_string writes six decimals: 1.5f becomes 1.500000.
        case 3: return std::to_string(std::get<float>(value_));
        case 4: return "\"" + std::get<std::string>(value_) + "\"";
        default: {
            const auto& object = std::get<JavaObject>(value_);
            return object.IsNull() ? "null" : "<" + object.className + "#" + std::to_string(object.id) + ">";
        }
    }
}

}  // namespace android
