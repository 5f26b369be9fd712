#pragma once
// Lenient conversions of script values and text. Text parses in the en-US culture; an "_" in
// integer and float text stands for a minus sign. Conversions that cannot parse throw
// std::runtime_error with the message the scripts see. Any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameLogic {

class ConvertUtil {
public:
    // The value's default text ("" for null).
    static std::string ObjToString(const engine::Value& o);
    // The progress record a value carries, or null. The record is a hot-update type, which the
    // core may not name: the hot update, which defines it, names it at the call
    // (ObjToUpdateProgress<ResUpdate::ResUpdateProgress>(o)).
    template <class Progress>
    static std::shared_ptr<Progress> ObjToUpdateProgress(const engine::Value& o) {
        return o.AsRef().template As<Progress>();
    }
    // Integers convert directly, text through StrToFloat, the rest by ToSingle.
    static float ObjToFloat(const engine::Value& o);
    // Text through StrToInt; a float (Value::IsSingle) truncated toward zero; doubles and the
    // rest by ToInt32 (doubles round half to even). Scripts' numbers are doubles.
    static int32_t ObjToInt(const engine::Value& o);

    // Blank text gives 0; otherwise "_" becomes "-" and the text parses or throws.
    static float StrToFloat(std::string_view s);
    static int32_t StrToInt(std::string_view s);
    static int64_t StrToLong(std::string_view s);
    static int16_t StrToShort(std::string_view s);
    // As the others, without the "_" replacement.
    static uint8_t StrToByte(std::string_view s);

    // Standard conversions: null 0, booleans 1/0, integers range-checked, doubles rounded half
    // to even and range-checked, text parsed as it stands; other kinds throw an invalid cast.
    static int32_t ToInt32(const engine::Value& o);
    static int64_t ToInt64(const engine::Value& o);
    static float ToSingle(const engine::Value& o);

    // Integer text: optional white space, sign and digits. Throws FORMAT_ERROR or the overflow
    // message for `typeName` ("Int32", "Int64", "Int16", "unsigned byte").
    static int64_t ParseInteger(std::string_view s, int64_t min, int64_t max, const char* typeName);
    // Float text: white space, sign, digits with "," group separators, ".", exponent,
    // "Infinity"/"NaN". Throws FORMAT_ERROR.
    static double ParseDouble(std::string_view s);

    static constexpr const char* FORMAT_ERROR = "Input string was not in a correct format.";

    static void Describe(auto& d) {
        using C = ConvertUtil;
        d.Class("GameLogic.ConvertUtil", "Conversions of script values and numeric text");
        d.StaticFunction("ObjToString", "a value's text, empty for nil", &C::ObjToString);
        d.StaticFunction("ObjToFloat", "a value as a float", &C::ObjToFloat);
        d.StaticFunction("ObjToInt", "a value as an int", &C::ObjToInt);
        d.StaticFunction("StrToFloat", "numeric text as a float, 0 for blank text", &C::StrToFloat);
        d.StaticFunction("StrToInt", "numeric text as an int, 0 for blank text", &C::StrToInt);
        d.StaticFunction("StrToLong", "numeric text as a long, 0 for blank text", &C::StrToLong);
        d.StaticFunction("StrToShort", "numeric text as a short, 0 for blank text", &C::StrToShort);
        d.StaticFunction("StrToByte", "numeric text as a byte, 0 for blank text", &C::StrToByte);
        d.StaticFunction("ToInt32", "a value as an int, range-checked", &C::ToInt32);
        d.StaticFunction("ToInt64", "a value as a long, range-checked", &C::ToInt64);
        d.StaticFunction("ToSingle", "a value as a float", &C::ToSingle);
    }
};

}  // namespace GameLogic
