#include "app/MiniJSON.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/CompositeFormat.h"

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

    Value ParseObject(int depth) {
        ++i_;  // '{'
        Value result{engine::ValueObject{}};
        engine::ValueObject& object = result.MutableObject();
        SkipWhite();
        if (i_ < n_ && s_[i_] == '}') {
            ++i_;
            return result;
        }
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
            object.Set(std::move(key), std::move(member));
            SkipWhite();
            if (i_ >= n_) return Fail(i_);
            if (s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (s_[i_] == '}') {
                ++i_;
                return result;
            }
            return Fail(i_);
        }
    }

    Value ParseArray(int depth) {
        ++i_;  // '['
        Value result{engine::ValueArray{}};
        engine::ValueArray& array = result.MutableArray();
        SkipWhite();
        if (i_ < n_ && s_[i_] == ']') {
            ++i_;
            return result;
        }
        for (;;) {
            Value element = ParseValue(depth);
            if (!ok_) return Value();
            array.push_back(std::move(element));
            SkipWhite();
            if (i_ >= n_) return Fail(i_);
            if (s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (s_[i_] == ']') {
                ++i_;
                return result;
            }
            return Fail(i_);
        }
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
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ptr != last || ec == std::errc::invalid_argument) return Fail(start);
        if (ec == std::errc::result_out_of_range) {
            // Underflow reads as (signed) zero or a subnormal; overflow has no number to give.
            value = std::strtod(std::string(first, last).c_str(), nullptr);
            if (std::isinf(value)) return Fail(start);
        }
        return Value(value);
    }

    const char* s_;
    size_t n_;
    size_t i_ = 0;
    bool ok_ = true;
};

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    bool WriteValue(const Value& value, int depth) {
        using Type = Value::Type;
        switch (value.type()) {
            case Type::Null: out_ += "null"; return true;
            case Type::Bool: out_ += value.AsBool() ? "true" : "false"; return true;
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
    bool WriteNumber(double d) {
        if (!std::isfinite(d)) return false;  // JSON has no text for NaN or infinities
        // Whole numbers below 1E+15 print as plain integers in the shortest form; writing them
        // directly skips the digit layout work (-0 keeps its sign through the general path).
        if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
            char buf[24];
            auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(d));
            out_.append(buf, res.ptr);
            return true;
        }
        out_ += GameCore::CompositeFormat::DoubleToText(d);
        return true;
    }

    bool WriteBytes(std::string_view bytes) {
        out_.push_back('[');
        for (size_t k = 0; k < bytes.size(); ++k) {
            if (k) out_ += ", ";
            out_ += std::to_string(static_cast<unsigned char>(bytes[k]));
        }
        out_.push_back(']');
        return true;
    }

    bool WriteArray(const engine::ValueArray& array, int depth) {
        out_.push_back('[');
        bool first = true;
        for (const Value& element : array) {
            if (!first) out_ += ", ";
            first = false;
            if (!WriteValue(element, depth)) return false;
        }
        out_.push_back(']');
        return true;
    }

    bool WriteObject(const engine::ValueObject& object, int depth) {
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, member] : object) {
            if (!first) out_ += ", ";
            first = false;
            WriteString(key);
            out_.push_back(':');
            if (!WriteValue(member, depth)) return false;
        }
        out_.push_back('}');
        return true;
    }

    void WriteUnit(uint32_t unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                       kHex[unit & 0xF]};
        out_.append(buf, 6);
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

    void WriteString(std::string_view text) {
        out_.push_back('"');
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        size_t n = text.size();
        size_t k = 0;
        while (k < n) {
            size_t runStart = k;
            while (k < n && p[k] >= 32 && p[k] <= 126 && p[k] != '"' && p[k] != '\\') ++k;
            out_.append(text.data() + runStart, k - runStart);
            if (k >= n) break;
            unsigned char c = p[k];
            switch (c) {
                case '"': out_ += "\\\""; ++k; continue;
                case '\\': out_ += "\\\\"; ++k; continue;
                case '\b': out_ += "\\b"; ++k; continue;
                case '\f': out_ += "\\f"; ++k; continue;
                case '\n': out_ += "\\n"; ++k; continue;
                case '\r': out_ += "\\r"; ++k; continue;
                case '\t': out_ += "\\t"; ++k; continue;
                default: break;
            }
            if (c < 0x80) {
                WriteUnit(c);
                ++k;
                continue;
            }
            size_t used = 1;
            uint32_t cp = DecodeUtf8(p + k, n - k, used);
            k += used;
            if (cp >= 0x10000) {
                cp -= 0x10000;
                WriteUnit(0xD800 + (cp >> 10));
                WriteUnit(0xDC00 + (cp & 0x3FF));
            } else {
                WriteUnit(cp);
            }
        }
        out_.push_back('"');
    }

    std::string& out_;
};

// Moves a byte offset back to the start of the UTF-8 character it falls in.
size_t CharStart(std::string_view text, size_t pos) {
    while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
    return pos;
}

}  // namespace

engine::Value MiniJSON::jsonDecode(std::string_view json) {
    Parser parser(json);
    Value value = parser.ParseValue(0);
    std::lock_guard lock(stateMutex);
    lastDecode.assign(json);
    lastErrorIndex = parser.ok() ? -1 : static_cast<int32_t>(parser.position());
    return parser.ok() ? value : Value();
}

std::optional<std::string> MiniJSON::jsonEncode(const engine::Value& json) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    Writer writer(out);
    if (!writer.WriteValue(json, 0)) return std::nullopt;
    return out;
}

bool MiniJSON::lastDecodeSuccessful() {
    std::lock_guard lock(stateMutex);
    return lastErrorIndex == -1;
}

int32_t MiniJSON::getLastErrorIndex() {
    std::lock_guard lock(stateMutex);
    return lastErrorIndex;
}

std::string MiniJSON::getLastErrorSnippet() {
    std::lock_guard lock(stateMutex);
    if (lastErrorIndex == -1 || lastDecode.empty()) return {};
    size_t pos = static_cast<size_t>(lastErrorIndex);
    size_t start = CharStart(lastDecode, pos >= 5 ? pos - 5 : 0);
    size_t end = std::min(pos + 16, lastDecode.size());  // 15 bytes after the error, inclusive
    while (end < lastDecode.size() && (static_cast<unsigned char>(lastDecode[end]) & 0xC0) == 0x80) ++end;
    return lastDecode.substr(start, end - start);
}
