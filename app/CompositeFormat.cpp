/*
 * Expands composite formats such as "{0,5:D2}" and converts single values to text without using
 * the locale. Format scans the text once, has ReadItem parse each item, asks a writer callback for
 * the item's text and pads the result. The overload taking an argument array supplies FormatValue
 * as that writer, which picks integer, floating-point or plain conversion by the value's type.
 * Failure travels up as an empty optional, and the text built so far is dropped.
 */
#include "app/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace GameCore {

namespace {

void SetError(std::string* error, const char* message) {
    // A null error pointer means the caller does not want the reason.
    if (error) *error = message;
}

// Splits an item format like "D2" into its letter and optional precision; false on junk.
bool SplitItemFormat(std::string_view itemFormat, char& letter, int& precision) {
    // An empty format counts as G, and precision -1 marks that none was given, which differs from
    // an explicit 0 as in "F0".
    letter = itemFormat.empty() ? 'G' : itemFormat[0];
    precision = -1;
    if (itemFormat.size() <= 1) return true;
    std::string_view digits = itemFormat.substr(1);
    if (digits.size() > 2) return false;
    int p = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), p);
    // The end pointer must be reached too, or "D2x" would pass as D2.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    precision = p;
    return true;
}

// Expects bare digits without a sign. A comma follows a digit when the count still to come is a
// multiple of three: in "1234567" that is after 1 (six left) and after 4 (three left), giving
// "1,234,567".
std::string GroupThousands(std::string_view integerDigits) {
    std::string out;
    size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integerDigits[i]);
        size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// Fixed notation with `decimals` digits, optionally grouped; sign kept apart from the digits.
std::string FixedText(double value, int decimals, bool grouped) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t dot = text.find('.');
    // With no decimals there is no dot, and substr up to npos then takes the whole text.
    std::string_view whole = text.substr(0, dot);
    std::string out = grouped ? GroupThousands(whole) : std::string(whole);
    if (dot != std::string_view::npos) out.append(text.substr(dot));
    // A value that rounds to zero loses its minus: -0.001 with two decimals gives "0.00". The test
    // has to follow the rounding, so it looks at the finished text.
    bool allZero = out.find_first_not_of("0.,") == std::string::npos;
    if (std::signbit(value) && !allZero) out.insert(out.begin(), '-');
    return out;
}

// Positive alignment pads on the left, negative on the right, and longer text is never cut: "ab"
// at 5 gets three leading spaces. Width is counted in bytes, so a multi-byte UTF-8 character uses
// up more than one column.
void AppendAligned(std::string& out, std::string_view text, int alignment) {
    size_t width = static_cast<size_t>(std::abs(alignment));
    size_t pad = text.size() < width ? width - text.size() : 0;
    if (alignment > 0) out.append(pad, ' ');
    out.append(text);
    if (alignment < 0) out.append(pad, ' ');
}

// Reads one "{index[,alignment][:format]}" item starting after '{'; `pos` ends after '}'.
bool ReadItem(std::string_view format, size_t& pos, size_t& index, int& alignment, std::string& itemFormat) {
    auto skipSpaces = [&] {
        while (pos < format.size() && format[pos] == ' ') ++pos;
    };
    size_t start = pos;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') ++pos;
    // The limit of six digits keeps the number at 999999 or below, so the conversion cannot
    // overflow.
    if (pos == start || pos - start > 6) return false;
    // Copied into a string because strtoul needs a terminator, which a view does not promise.
    index = std::strtoul(std::string(format.substr(start, pos - start)).c_str(), nullptr, 10);
    skipSpaces();
    alignment = 0;
    if (pos < format.size() && format[pos] == ',') {
        ++pos;
        skipSpaces();
        bool negative = pos < format.size() && format[pos] == '-';
        if (negative) ++pos;
        size_t digits = pos;
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') ++pos;
        if (pos == digits || pos - digits > 6) return false;
        alignment = std::atoi(std::string(format.substr(digits, pos - digits)).c_str());
        if (negative) alignment = -alignment;
        skipSpaces();
    }
    itemFormat.clear();
    if (pos < format.size() && format[pos] == ':') {
        ++pos;
        while (pos < format.size() && format[pos] != '}') {
            // The first closing brace ends the item format, so braces cannot be escaped inside it;
            // an opening one fails the item.
            if (format[pos] == '{') return false;
            itemFormat.push_back(format[pos++]);
        }
    }
    // Catches both text that ends inside an item, as in "{0", and stray characters, as in "{0x}".
    if (pos >= format.size() || format[pos] != '}') return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<std::string> CompositeFormat::Format(std::string_view format, size_t argCount, const ArgWriter& write,
                                                   std::string* error) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        // A closing brace is legal here only when doubled, because ReadItem consumes the one that
        // ends an item.
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            SetError(error, FORMAT_ERROR);
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        // Must be tested before an item is parsed, or "{{" would be read as an item without an
        // index.
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        ++pos;
        size_t index = 0;
        int alignment = 0;
        std::string itemFormat;
        if (!ReadItem(format, pos, index, alignment, itemFormat)) {
            SetError(error, FORMAT_ERROR);
            return std::nullopt;
        }
        // Checked before the writer is called, which lets the array overload index its arguments
        // directly.
        if (index >= argCount) {
            SetError(error, INDEX_ERROR);
            return std::nullopt;
        }
        // A fresh string for each item, so the padding is measured on this item alone.
        std::string piece;
        if (!write(index, itemFormat, piece)) {
            SetError(error, FORMAT_ERROR);
            return std::nullopt;
        }
        AppendAligned(out, piece, alignment);
    }
    return out;
}

std::optional<std::string> CompositeFormat::Format(std::string_view format, const engine::ValueArray& args,
                                                   std::string* error) {
    return Format(
        format, args.size(),
        [&](size_t index, std::string_view itemFormat, std::string& out) {
            auto text = FormatValue(args[index], itemFormat);
            if (!text) return false;
            out += *text;
            return true;
        },
        error);
}

std::string CompositeFormat::ToText(const engine::Value& value) {
    using Type = engine::Value::Type;
    switch (value.type()) {
        case Type::Null: return {};
        case Type::Bool: return value.AsBool() ? "True" : "False";
        case Type::Int: return std::to_string(value.AsInt());
        case Type::Double: return DoubleToText(value.AsDouble());
        case Type::String:
        case Type::Bytes: return value.AsBytesOrString();
        default: return value.TypeName();
    }
}

std::string CompositeFormat::DoubleToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // Shortest round-trip digits, then laid out: plain notation for exponents from -4 up to
    // below max(15, digit count) (2^53 stays "9007199254740992"), else E-notation.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = sci[0] == '-';
    if (negative) sci.remove_prefix(1);
    size_t e = sci.find('e');
    // atoi accepts the sign and leading zeros, so "+03" becomes 3.
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    // The digits without their dot; the exponent alone now says where it belongs. For 1234.5 they
    // are "12345" with exponent 3.
    std::string digits;
    for (char ch : sci.substr(0, e))
        if (ch != '.') digits.push_back(ch);
    std::string out = negative ? "-" : "";
    if (exponent >= std::max(15, static_cast<int>(digits.size())) || exponent < -4) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        int absExp = std::abs(exponent);
        // The exponent has at least two digits: 0.00001 becomes "1E-05".
        if (absExp < 10) out.push_back('0');
        out += std::to_string(absExp);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        // 0.0015 has digits "15" and exponent -3, so two zeros go in after the dot.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // Exponent 3 means four integer digits: "12345" splits into "1234.5", while 1500, with digits
    // "15", is filled up with two zeros.
    size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
        out += digits;
        out.append(intLen - digits.size(), '0');
    } else {
        out.append(digits, 0, intLen);
        out.push_back('.');
        out.append(digits, intLen);
    }
    return out;
}

std::optional<std::string> CompositeFormat::FormatInteger(int64_t value, std::string_view itemFormat) {
    char letter;
    int precision;
    if (!SplitItemFormat(itemFormat, letter, precision)) return std::nullopt;
    switch (letter) {
        case 'G':
        // Precision is ignored here: 12345 with "G3" stays "12345".
        case 'g': return std::to_string(value);
        case 'D':
        case 'd': {
            // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude
            // does not fit the signed type.
            uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
            std::string digits = std::to_string(magnitude);
            // Precision counts digits without the sign, so -5 with "D3" gives "-005".
            if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return value < 0 ? "-" + digits : digits;
        }
        case 'X':
        case 'x': {
            char buf[32];
            // The cast shows negative values as 64-bit two's complement, so -1 gives sixteen f
            // digits.
            auto res = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value), 16);
            std::string digits(buf, res.ptr);
            if (letter == 'X')
                for (char& ch : digits) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return digits;
        }
        // F and N are laid out as for doubles, so 1234 with "N0" gives "1,234"; unknown letters
        // are refused there.
        default: return FormatDouble(static_cast<double>(value), itemFormat);
    }
}

std::optional<std::string> CompositeFormat::FormatDouble(double value, std::string_view itemFormat) {
    char letter;
    int precision;
    if (!SplitItemFormat(itemFormat, letter, precision)) return std::nullopt;
    switch (letter) {
        case 'G':
        case 'g':
            if (precision > 0) return std::nullopt;  // only the shortest form is offered
            return DoubleToText(value);
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            // NaN and the infinities have no digits to lay out, so they keep their words.
            if (!std::isfinite(value)) return DoubleToText(value);
            return FixedText(value, precision < 0 ? 2 : precision, letter == 'N' || letter == 'n');
        // D and X land here, as they apply to integers only.
        default: return std::nullopt;
    }
}

// The stored type decides, not the number: integer 5 with "D2" gives "05", while double 5.0 with
// "D2" fails.
std::optional<std::string> CompositeFormat::FormatValue(const engine::Value& value, std::string_view itemFormat) {
    if (value.IsInt()) return FormatInteger(value.AsInt(), itemFormat);
    if (value.IsDouble()) return FormatDouble(value.AsDouble(), itemFormat);
    return ToText(value);  // non-numeric values ignore the itemFormat, as text has no format of its own
}

}  // namespace GameCore
