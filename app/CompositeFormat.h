#pragma once
// Composite formatting in the style the scripts and log texts use: "{0}", "{1:d2}", "{0,-8}",
// with "{{" and "}}" for literal braces, and the default text of dynamic values (en-US number
// forms: "1.5", "1E+15", booleans "True"/"False"). Pure functions; any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameCore {

class CompositeFormat {
public:
    // Appends argument `index` written with `itemFormat` (the text after ':', may be empty) to `out`;
    // false when the item format does not apply to that argument.
    using ArgWriter = std::function<bool(size_t index, std::string_view itemFormat, std::string& out)>;

    // Formats `format` with `argCount` arguments supplied by `write`. Returns nullopt on a
    // malformed format, an index out of range or an item format its argument rejects; `error`
    // (if given) receives the reason.
    static std::optional<std::string> Format(std::string_view format, size_t argCount, const ArgWriter& write,
                                             std::string* error = nullptr);
    // Formats dynamic values: numbers take numeric item formats, everything else its default text.
    static std::optional<std::string> Format(std::string_view format, const engine::ValueArray& args,
                                             std::string* error = nullptr);

    // The default text of a value: "" for null, "True"/"False", integers in decimal, doubles in
    // their shortest round-trip form, strings and bytes as they are, other kinds their type name.
    static std::string ToText(const engine::Value& value);
    // Shortest round-trip text of a double: "0.1", "1E+15", "9007199254740992" (plain while
    // the exponent is below max(15, digit count)), "1E-05", "-0", "NaN", "Infinity".
    static std::string DoubleToText(double value);
    // Standard numeric item formats on integers: D[n], X[n]/x[n], N[n], F[n], G/empty.
    static std::optional<std::string> FormatInteger(int64_t value, std::string_view itemFormat);
    // Standard numeric item formats on doubles: F[n], N[n], G/empty.
    static std::optional<std::string> FormatDouble(double value, std::string_view itemFormat);
    // A value with an item format: numbers through the numeric ones; other values ignore it.
    static std::optional<std::string> FormatValue(const engine::Value& value, std::string_view itemFormat);

    static constexpr const char* FORMAT_ERROR = "Input string was not in a correct format.";
    static constexpr const char* INDEX_ERROR =
        "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
};

}  // namespace GameCore
