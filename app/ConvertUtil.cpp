/*
 * Converts script values and text to numbers at two levels of strictness. The Str functions treat
 * blank text as 0 and, apart from the byte one, read underscores as minus signs, while the To
 * functions parse text as it stands. Both levels end in ParseInteger or ParseDouble, which hold
 * the grammar and throw on bad input. The Obj functions look at the kind of value first and choose
 * between the two levels. No state is kept between calls.
 */
#include "app/ConvertUtil.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/CompositeFormat.h"
#include "platform/engine/TextUtil.h"

namespace GameLogic {

namespace {

// Spells out the ASCII set instead of calling std::isspace, so the result does not depend on the
// locale and bytes of UTF-8 characters are not taken for white space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// Replaces every underscore, not just a leading one, so "_5" reads as -5 and "1e_5" as 1e-5, while
// "12_3" becomes "12-3" and is then rejected by the parser.
std::string UnderscoreToMinus(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '_') c = '-';
    return out;
}

// The noreturn mark here and on ThrowInvalidCast lets callers end a switch or branch with the call
// and need no return value after it.
[[noreturn]] void ThrowOverflow(const char* typeName) {
    throw std::runtime_error(std::string("Value was either too large or too small for an ") + typeName + ".");
}

[[noreturn]] void ThrowInvalidCast(const engine::Value& o, const char* target) {
    throw std::runtime_error(std::string("Invalid cast from '") + o.TypeName() + "' to '" + target + "'.");
}

// Rounds half to even and range-checks, as the standard double-to-integer conversion does.
int64_t RoundToInteger(double d, int64_t min, int64_t max, const char* typeName) {
    // NaN compares false with both bounds, so it would slip through the range check below and
    // reach an undefined cast.
    if (std::isnan(d)) ThrowOverflow(typeName);
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(d);
    // The upper bound is exclusive because INT64_MAX has no exact double: it converts to 2^63,
    // adding 1.0 changes nothing, and r = 2^63 must be refused. For Int32 the bound is 2147483648,
    // so 2147483647 still passes. Infinities fail here too.
    if (r < static_cast<double>(min) || r >= static_cast<double>(max) + 1.0) ThrowOverflow(typeName);
    return static_cast<int64_t>(r);
}

// Shared core of ToInt32 and ToInt64. The caller's bounds apply to integers, doubles and text
// alike; typeName goes into overflow messages and castName into the invalid cast one. Blank text
// is an error here, unlike in the Str functions.
int64_t ValueToInteger(const engine::Value& o, int64_t min, int64_t max, const char* typeName,
                       const char* castName) {
    using Type = engine::Value::Type;
    switch (o.type()) {
        case Type::Null: return 0;
        case Type::Bool: return o.AsBool() ? 1 : 0;
        case Type::Int: {
            int64_t v = o.AsInt();
            if (v < min || v > max) ThrowOverflow(typeName);
            return v;
        }
        case Type::Double: return RoundToInteger(o.AsDouble(), min, max, typeName);
        case Type::String: return ConvertUtil::ParseInteger(o.AsString(), min, max, typeName);
        default: ThrowInvalidCast(o, castName);
    }
}

}  // namespace

// Collects the digits as an unsigned magnitude and applies the sign last, so the lowest negative
// value fits although its positive counterpart does not.
int64_t ConvertUtil::ParseInteger(std::string_view s, int64_t min, int64_t max, const char* typeName) {
    std::string_view t = Trim(s);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) throw std::runtime_error(FORMAT_ERROR);
    uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : t) {
        if (c < '0' || c > '9') throw std::runtime_error(FORMAT_ERROR);
        // The threshold leaves room for one more digit, up to 9, without wrapping. After an
        // overflow the loop keeps checking characters, so a long number with a stray letter
        // reports a format error rather than an overflow.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - 9) / 10) overflow = true;
        if (!overflow) magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    // Unsigned subtraction gives the size of min without signed overflow: INT32_MIN yields
    // 2147483648. With min 0 the limit is 0, so "-0" passes and "-1" overflows.
    uint64_t limit = negative ? uint64_t{0} - static_cast<uint64_t>(min) : static_cast<uint64_t>(max);
    if (overflow || magnitude > limit) ThrowOverflow(typeName);
    // Negating magnitude - 1 and then subtracting 1 reaches INT64_MIN without forming +2^63, which
    // int64_t cannot hold.
    if (negative) return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    return static_cast<int64_t>(magnitude);
}

// Copies the accepted characters into clean, dropping group separators, and lets from_chars do the
// numeric conversion. The sign is kept apart because from_chars rejects a leading plus.
double ConvertUtil::ParseDouble(std::string_view s) {
    std::string_view t = Trim(s);
    bool negative = false;
    std::string_view body = t;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (engine::EqualsIgnoreCase(body, "Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (engine::EqualsIgnoreCase(body, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    // Digits with group separators, then an optional fraction and exponent.
    std::string clean;
    size_t i = 0;
    size_t digits = 0;
    // A comma counts only after a digit, and group sizes are not checked: "1,234.5" gives 1234.5
    // and "1,2,3" gives 123, but ",5" fails.
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && digits > 0))) {
        if (body[i] != ',') {
            clean.push_back(body[i]);
            ++digits;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++digits;
        }
    }
    // The count covers both sides of the point, so "5." and ".5" are accepted while "." and a lone
    // sign are not.
    if (digits == 0) throw std::runtime_error(FORMAT_ERROR);
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean.push_back(body[i++]);
        size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            ++expDigits;
        }
        if (expDigits == 0) throw std::runtime_error(FORMAT_ERROR);
    }
    // Leftover characters, such as a comma in the fraction or a second sign, make the whole text
    // invalid.
    if (i != body.size()) throw std::runtime_error(FORMAT_ERROR);
    double value = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = std::strtod(clean.c_str(), nullptr);  // overflow reads as infinity, underflow as 0
    } else if (ec != std::errc() || ptr != clean.data() + clean.size()) {
        throw std::runtime_error(FORMAT_ERROR);
    }
    return negative ? -value : value;
}

std::string ConvertUtil::ObjToString(const engine::Value& o) { return GameCore::CompositeFormat::ToText(o); }

// Text takes the lenient route, so a blank string gives 0 here, whereas ToSingle throws on it.
float ConvertUtil::ObjToFloat(const engine::Value& o) {
    if (o.IsInt()) return static_cast<float>(o.AsInt());
    if (o.IsString()) return StrToFloat(o.AsString());
    return ToSingle(o);
}

int32_t ConvertUtil::ObjToInt(const engine::Value& o) {
    if (o.IsString()) return StrToInt(o.AsString());
    // A float is cast: truncated toward zero (doubles and the rest round half to even).
    if (o.IsSingle()) return ToInt32(engine::Value(std::trunc(o.AsDouble())));
    return ToInt32(o);
}

float ConvertUtil::StrToFloat(std::string_view s) {
    if (IsBlank(s)) return 0;
    return static_cast<float>(ParseDouble(UnderscoreToMinus(s)));
}

int32_t ConvertUtil::StrToInt(std::string_view s) {
    if (IsBlank(s)) return 0;
    return static_cast<int32_t>(ParseInteger(UnderscoreToMinus(s), INT32_MIN, INT32_MAX, "Int32"));
}

int64_t ConvertUtil::StrToLong(std::string_view s) {
    if (IsBlank(s)) return 0;
    return ParseInteger(UnderscoreToMinus(s), INT64_MIN, INT64_MAX, "Int64");
}

int16_t ConvertUtil::StrToShort(std::string_view s) {
    if (IsBlank(s)) return 0;
    return static_cast<int16_t>(ParseInteger(UnderscoreToMinus(s), INT16_MIN, INT16_MAX, "Int16"));
}

// Since underscores are not replaced, "_1" is a format error, while "-1" and "256" are overflows.
uint8_t ConvertUtil::StrToByte(std::string_view s) {
    if (IsBlank(s)) return 0;
    return static_cast<uint8_t>(ParseInteger(s, 0, UINT8_MAX, "unsigned byte"));
}

int32_t ConvertUtil::ToInt32(const engine::Value& o) {
    return static_cast<int32_t>(ValueToInteger(o, INT32_MIN, INT32_MAX, "Int32", "Int32"));
}

int64_t ConvertUtil::ToInt64(const engine::Value& o) {
    return ValueToInteger(o, INT64_MIN, INT64_MAX, "Int64", "Int64");
}

// Integers are not range-checked, but those beyond 24 significant bits may lose precision in a
// float.
float ConvertUtil::ToSingle(const engine::Value& o) {
    using Type = engine::Value::Type;
    switch (o.type()) {
        case Type::Null: return 0;
        case Type::Bool: return o.AsBool() ? 1.0f : 0.0f;
        case Type::Int: return static_cast<float>(o.AsInt());
        case Type::Double: return static_cast<float>(o.AsDouble());
        case Type::String: return static_cast<float>(ParseDouble(o.AsString()));
        default: ThrowInvalidCast(o, "Single");
    }
}

}  // namespace GameLogic
