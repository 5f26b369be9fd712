#include "app/MiniJSON.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>


namespace {

using engine::Value;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Recursive-descent reader; on failure `ok` is false and `i` is where it stopped.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text.data()), n_(text.size()) {}

    Value ParseValue(int depth) {
        SkipWhite();
        if (i_ >= n_) return Fail(i_);
        char c = s_[i_];
        switch (c) {
            case '{': return depth >= MiniJSON::MAX_DEPTH ? Fail(i_) : ParseObject(depth + 1);
            case '[': return depth >= MiniJSON::MAX_DEPTH ? Fail(i_) : ParseArray(depth + 1);
            case '"': {
                std::string text;
                if (!ParseString(text)) return Value();
                return Value(std::move(text));
            }
            case 't': return ParseWord("true", Value(true));
            case 'f': return ParseWord("false", Value(false));
            case 'n': return ParseWord("null", Value());
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber();
                return Fail(i_);
        }
    }

    bool ok() const { return ok_; }
    size_t position() const { return i_; }

private:
    Value Fail(size_t at) {
        ok_ = false;
        i_ = at;
        return Value();
    }

    bool FailAt(size_t at) {
        Fail(at);
        return false;
    }

    void SkipWhite() {
        while (i_ < n_ && IsWhite(s_[i_])) ++i_;
    }

    Value ParseWord(std::string_view word, Value value) {
        if (n_ - i_ < word.size() || std::memcmp(s_ + i_, word.data(), word.size()) != 0) return Fail(i_);
        i_ += word.size();
        return value;
    }

    // Members and elements gather on stacks shared by all nesting levels, so each container
    // is allocated once at its final size instead of regrowing member by member.
    Value ParseObject(int depth) {
        ++i_;  // '{'
        SkipWhite();
        if (i_ < n_ && s_[i_] == '}') {
            ++i_;
            return Value(engine::ValueObject{});
        }
        const size_t base = members_.size();
        for (;;) {
            SkipWhite();
            if (i_ >= n_ || s_[i_] != '"') return Fail(i_);
            std::string key;
            if (!ParseString(key)) return Value();
            SkipWhite();
            if (i_ >= n_ || s_[i_] != ':') return Fail(i_);
            ++i_;
            Value member = ParseValue(depth);
            if (!ok_) return Value();
            members_.emplace_back(std::move(key), std::move(member));
            SkipWhite();
            if (i_ >= n_) return Fail(i_);
            if (s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (s_[i_] == '}') {
                ++i_;
                break;
            }
            return Fail(i_);
        }
        engine::ValueObject object;
        object.Reserve(members_.size() - base);
        // Set keeps the first position of a repeated key and the last value given for it.
        for (size_t k = base; k < members_.size(); ++k)
            object.Set(std::move(members_[k].first), std::move(members_[k].second));
        members_.resize(base);
        return Value(std::move(object));
    }

    Value ParseArray(int depth) {
        ++i_;  // '['
        SkipWhite();
        if (i_ < n_ && s_[i_] == ']') {
            ++i_;
            return Value(engine::ValueArray{});
        }
        const size_t base = elements_.size();
        for (;;) {
            Value element = ParseValue(depth);
            if (!ok_) return Value();
            elements_.push_back(std::move(element));
            SkipWhite();
            if (i_ >= n_) return Fail(i_);
            if (s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (s_[i_] == ']') {
                ++i_;
                break;
            }
            return Fail(i_);
        }
        auto first = elements_.begin() + static_cast<std::ptrdiff_t>(base);
        Value result{engine::ValueArray(std::make_move_iterator(first), std::make_move_iterator(elements_.end()))};
        elements_.erase(first, elements_.end());
        return result;
    }

    // Reads four hex digits at i_; -1 when they are not there.
    int32_t ReadHex4() {
        if (n_ - i_ < 4) return -1;
        int32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = HexDigit(s_[i_ + static_cast<size_t>(k)]);
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        i_ += 4;
        return v;
    }

    // \uXXXX is one UTF-16 code unit: a surrogate pair joins into one character; a lone
    // surrogate, which UTF-8 cannot carry, becomes U+FFFD.
    bool ParseUnicodeEscape(std::string& out) {
        int32_t unit = ReadHex4();
        if (unit < 0) return false;
        uint32_t cp = static_cast<uint32_t>(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF && n_ - i_ >= 6 && s_[i_] == '\\' && s_[i_ + 1] == 'u') {
            size_t save = i_;
            i_ += 2;
            int32_t low = ReadHex4();
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
            } else {
                i_ = save;  // not a pair: leave the next escape for the loop
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        AppendUtf8(out, cp);
        return true;
    }

    bool ParseString(std::string& out) {
        ++i_;  // opening quote
        for (;;) {
            size_t runStart = i_;
            while (i_ < n_ && s_[i_] != '"' && s_[i_] != '\\') ++i_;
            out.append(s_ + runStart, i_ - runStart);
            if (i_ >= n_) return FailAt(n_);
            if (s_[i_] == '"') {
                ++i_;
                return true;
            }
            size_t escapeAt = i_;
            ++i_;
            if (i_ >= n_) return FailAt(n_);
            char c = s_[i_++];
            switch (c) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u':
                    if (!ParseUnicodeEscape(out)) return FailAt(escapeAt);
                    break;
                default: return FailAt(escapeAt);
            }
        }
    }

    Value ParseNumber() {
        size_t start = i_;
        while (i_ < n_ && IsNumberChar(s_[i_])) ++i_;
        const char* first = s_ + start;
        const char* last = s_ + i_;
        double value = 0;
        if (SimpleDecimal(first, last, value)) return Value(value);
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ptr != last || ec == std::errc::invalid_argument) return Fail(start);
        if (ec == std::errc::result_out_of_range) {
            // Underflow reads as (signed) zero or a subnormal; overflow has no number to give.
            value = std::strtod(std::string(first, last).c_str(), nullptr);
            if (std::isinf(value)) return Fail(start);
        }
        return Value(value);
    }

    // The common "-?digits(.digits)?" form with at most 15 digits: the digits as an integer
    // and the power of ten are both exact doubles, so one IEEE division gives the correctly
    // rounded value, the same as from_chars. Anything else is left to from_chars.
    static bool SimpleDecimal(const char* p, const char* last, double& out) {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        bool negative = p < last && *p == '-';
        if (negative) ++p;
        const char* digitsStart = p;
        uint64_t mantissa = 0;
        while (p < last && *p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
        size_t intDigits = static_cast<size_t>(p - digitsStart);
        if (intDigits == 0) return false;
        size_t fracDigits = 0;
        if (p < last && *p == '.') {
            const char* fracStart = ++p;
            while (p < last && *p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
            fracDigits = static_cast<size_t>(p - fracStart);
            if (fracDigits == 0) return false;
        }
        if (p != last || intDigits + fracDigits > 15) return false;
        double value = static_cast<double>(mantissa) / kPow10[fracDigits];
        out = negative ? -value : value;
        return true;
    }

    const char* s_;
    size_t n_;
    size_t i_ = 0;
    bool ok_ = true;
    std::vector<std::pair<std::string, Value>> members_;
    engine::ValueArray elements_;
};

// Formats a finite double other than +0 as CompositeFormat::DoubleToText does (shortest
// round-trip digits; plain notation for exponents from -4 up to below max(15, digit count),
// else d.dddE+XX), into a
// buffer of at least 32 bytes, without its temporary strings. Returns the length.
size_t FormatDouble(double value, char* out) {
    char sci[40];
    auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* p = sci;
    char* w = out;
    if (*p == '-') *w++ = *p++;
    char digits[24];
    size_t nd = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[nd++] = *p;
    ++p;  // 'e'
    bool expNegative = *p++ == '-';
    int exponent = 0;
    for (; p < res.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (expNegative) exponent = -exponent;
    if (exponent >= std::max(15, static_cast<int>(nd)) || exponent < -4) {
        *w++ = digits[0];
        if (nd > 1) {
            *w++ = '.';
            std::memcpy(w, digits + 1, nd - 1);
            w += nd - 1;
        }
        *w++ = 'E';
        *w++ = exponent < 0 ? '-' : '+';
        int absExp = std::abs(exponent);
        if (absExp < 10) *w++ = '0';
        w = std::to_chars(w, w + 4, absExp).ptr;
    } else if (exponent < 0) {
        *w++ = '0';
        *w++ = '.';
        for (int k = 0; k < -exponent - 1; ++k) *w++ = '0';
        std::memcpy(w, digits, nd);
        w += nd;
    } else {
        size_t intLen = static_cast<size_t>(exponent) + 1;
        if (nd <= intLen) {
            std::memcpy(w, digits, nd);
            w += nd;
            for (size_t k = nd; k < intLen; ++k) *w++ = '0';
        } else {
            std::memcpy(w, digits, intLen);
            w += intLen;
            *w++ = '.';
            std::memcpy(w, digits + intLen, nd - intLen);
            w += nd - intLen;
        }
    }
    return static_cast<size_t>(w - out);
}

// Writes into a string it sizes itself and tracks the length by hand: each piece then costs
// one capacity check and a plain copy instead of a std::string append call.
class Writer {
public:
    Writer() : buf_(static_cast<size_t>(MiniJSON::BUILDER_CAPACITY), '\0') {}

    std::string Take() {
        buf_.resize(len_);
        return std::move(buf_);
    }

    bool WriteValue(const Value& value, int depth) {
        using Type = Value::Type;
        switch (value.type()) {
            case Type::Null: Put("null", 4); return true;
            case Type::Bool:
                if (value.AsBool())
                    Put("true", 4);
                else
                    Put("false", 5);
                return true;
            case Type::Int: return WriteNumber(static_cast<double>(value.AsInt()));
            case Type::Double: return WriteNumber(value.AsDouble());
            case Type::String: WriteString(value.AsString()); return true;
            case Type::Bytes: return WriteBytes(value.AsBytesOrString());
            case Type::Array: return depth < MiniJSON::MAX_DEPTH && WriteArray(value.AsArray(), depth + 1);
            case Type::Object: return depth < MiniJSON::MAX_DEPTH && WriteObject(value.AsObject(), depth + 1);
            default: return false;
        }
    }

private:
    // Room for n more bytes at the end; the pointer is valid until the next call.
    char* Room(size_t n) {
        if (buf_.size() - len_ < n) buf_.resize(std::max(buf_.size() * 2, len_ + n));
        return buf_.data() + len_;
    }

    void Put(char c) {
        *Room(1) = c;
        ++len_;
    }

    void Put(const char* p, size_t n) {
        std::memcpy(Room(n), p, n);
        len_ += n;
    }

    bool WriteNumber(double d) {
        if (!std::isfinite(d)) return false;  // JSON has no text for NaN or infinities
        char* w = Room(32);
        // Whole numbers below 1E+15 print as plain integers in the shortest form; writing them
        // directly skips the digit layout work (-0 keeps its sign through the general path).
        if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
            len_ += static_cast<size_t>(std::to_chars(w, w + 32, static_cast<int64_t>(d)).ptr - w);
            return true;
        }
        len_ += FormatDouble(d, w);
        return true;
    }

    bool WriteBytes(std::string_view bytes) {
        Put('[');
        for (size_t k = 0; k < bytes.size(); ++k) {
            char* w = Room(5);
            if (k) {
                *w++ = ',';
                *w++ = ' ';
            }
            char* end = std::to_chars(w, w + 3, static_cast<unsigned>(static_cast<unsigned char>(bytes[k]))).ptr;
            len_ = static_cast<size_t>(end - buf_.data());
        }
        Put(']');
        return true;
    }

    bool WriteArray(const engine::ValueArray& array, int depth) {
        Put('[');
        bool first = true;
        for (const Value& element : array) {
            if (!first) Put(", ", 2);
            first = false;
            if (!WriteValue(element, depth)) return false;
        }
        Put(']');
        return true;
    }

    bool WriteObject(const engine::ValueObject& object, int depth) {
        Put('{');
        bool first = true;
        for (const auto& [key, member] : object) {
            if (!first) Put(", ", 2);
            first = false;
            WriteString(key);
            Put(':');
            if (!WriteValue(member, depth)) return false;
        }
        Put('}');
        return true;
    }

    static char* WriteUnit(char* w, uint32_t unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        w[0] = '\\';
        w[1] = 'u';
        w[2] = kHex[(unit >> 12) & 0xF];
        w[3] = kHex[(unit >> 8) & 0xF];
        w[4] = kHex[(unit >> 4) & 0xF];
        w[5] = kHex[unit & 0xF];
        return w + 6;
    }

    // Decodes one UTF-8 character at p; an invalid sequence yields U+FFFD for one byte.
    static uint32_t DecodeUtf8(const unsigned char* p, size_t left, size_t& used) {
        unsigned char b = p[0];
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        used = 1;
        if (len == 0 || b >= 0xF8 || len > left) return 0xFFFD;
        uint32_t cp = b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            if ((p[k] & 0xC0) != 0x80) return 0xFFFD;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
        used = len;
        return cp;
    }

    static char* WriteEscape(char* w, const unsigned char* p, size_t left, size_t& used) {
        unsigned char c = p[0];
        used = 1;
        switch (c) {
            case '"': *w++ = '\\'; *w++ = '"'; return w;
            case '\\': *w++ = '\\'; *w++ = '\\'; return w;
            case '\b': *w++ = '\\'; *w++ = 'b'; return w;
            case '\f': *w++ = '\\'; *w++ = 'f'; return w;
            case '\n': *w++ = '\\'; *w++ = 'n'; return w;
            case '\r': *w++ = '\\'; *w++ = 'r'; return w;
            case '\t': *w++ = '\\'; *w++ = 't'; return w;
            default: break;
        }
        if (c < 0x80) return WriteUnit(w, c);
        uint32_t cp = DecodeUtf8(p, left, used);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            w = WriteUnit(w, 0xD800 + (cp >> 10));
            return WriteUnit(w, 0xDC00 + (cp & 0x3FF));
        }
        return WriteUnit(w, cp);
    }

    void WriteString(std::string_view text) {
        // An input byte becomes at most 6 output bytes (\uXXXX; a 4-byte character becomes
        // two such units), so room is taken per block of input rather than per character.
        static constexpr size_t kBlock = 4096;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const size_t n = text.size();
        Put('"');
        size_t k = 0;
        while (k < n) {
            size_t blockEnd = std::min(n, k + kBlock);
            // A character starting in the block may run 3 bytes past it.
            char* const start = Room(6 * (blockEnd - k + 3));
            char* w = start;
            while (k < blockEnd) {
                unsigned char c = p[k];
                if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
                    *w++ = static_cast<char>(c);
                    ++k;
                    continue;
                }
                size_t used = 1;
                w = WriteEscape(w, p + k, n - k, used);
                k += used;
            }
            len_ += static_cast<size_t>(w - start);
        }
        Put('"');
    }

    std::string buf_;
    size_t len_ = 0;
};

// Error positions count characters as the platform's strings do: UTF-16 code units, so a
// character outside the BMP (four UTF-8 bytes) counts two and a Chinese character one.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
size_t Utf16Units(char lead) { return static_cast<unsigned char>(lead) >= 0xF0 ? 2 : 1; }

size_t Utf16Index(std::string_view text, size_t bytePos) {
    size_t units = 0;
    for (size_t i = 0; i < bytePos && i < text.size(); ++i)
        if (!IsContinuation(text[i])) units += Utf16Units(text[i]);
    return units;
}

// The text from 5 code units before the error to 15 after it (inclusive), clipped to the
// text, in whole characters.
std::string ErrorSnippet(std::string_view text, size_t errorUnit) {
    const size_t first = errorUnit >= 5 ? errorUnit - 5 : 0;
    const size_t last = errorUnit + 15;
    size_t unit = 0;
    size_t from = std::string_view::npos;
    size_t to = text.size();
    for (size_t i = 0; i < text.size();) {
        if (unit > last) {
            to = i;
            break;
        }
        size_t next = i + 1;
        while (next < text.size() && IsContinuation(text[next])) ++next;
        const size_t width = Utf16Units(text[i]);
        if (from == std::string_view::npos && unit + width > first) from = i;
        unit += width;
        i = next;
    }
    return from == std::string_view::npos ? std::string() : std::string(text.substr(from, to - from));
}

}  // namespace

engine::Value MiniJSON::jsonDecode(std::string_view json) {
    Parser parser(json);
    Value value = parser.ParseValue(0);
    // Only the snippet around an error is ever read back, so that is all that is kept, rather
    // than a copy of every decoded text.
    std::string snippet;
    int32_t errorIndex = -1;
    if (!parser.ok()) {
        const size_t unit = Utf16Index(json, parser.position());
        errorIndex = static_cast<int32_t>(unit);
        snippet = ErrorSnippet(json, unit);
    }
    lastErrorSnippet = std::move(snippet);
    lastErrorIndex = errorIndex;
    return parser.ok() ? value : Value();
}

std::optional<std::string> MiniJSON::jsonEncode(const engine::Value& json) {
    Writer writer;
    if (!writer.WriteValue(json, 0)) return std::nullopt;
    return writer.Take();
}

bool MiniJSON::lastDecodeSuccessful() {
    return lastErrorIndex == -1;
}

int32_t MiniJSON::getLastErrorIndex() {
    return lastErrorIndex;
}

std::string MiniJSON::getLastErrorSnippet() {
    return lastErrorSnippet;
}
