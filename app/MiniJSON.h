#pragma once
// The framework's own JSON reader and writer over dynamic values: objects (insertion-ordered
// hash tables) and arrays; numbers decode as doubles. The writer separates members and
// elements with ", ", writes ":" without spaces and escapes every character outside 32..126,
// so its output is pure ASCII.
// Any thread, without locks: the last-decode record (error position and snippet) belongs to
// the decoding thread, so a decode never waits for another thread's and the scripts, reading
// it right after their own decode on the main thread, see that decode's outcome.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

class MiniJSON {
public:
    enum Token : int32_t {
        TOKEN_NONE = 0,
        TOKEN_CURLY_OPEN = 1,
        TOKEN_CURLY_CLOSE = 2,
        TOKEN_SQUARED_OPEN = 3,
        TOKEN_SQUARED_CLOSE = 4,
        TOKEN_COLON = 5,
        TOKEN_COMMA = 6,
        TOKEN_STRING = 7,
        TOKEN_NUMBER = 8,
        TOKEN_TRUE = 9,
        TOKEN_FALSE = 10,
        TOKEN_NULL = 11,
    };
    static constexpr int32_t BUILDER_CAPACITY = 2000;
    // Deeper nesting is refused (decode: a syntax error; encode: failure) so that hostile or
    // cyclic input cannot exhaust the stack.
    static constexpr int32_t MAX_DEPTH = 512;

    // Parses one value from the start of `json`; text after it is not examined. Returns the
    // value (null for the JSON null) and records the outcome: on a syntax error the result is
    // null and getLastErrorIndex() is the byte offset where parsing stopped.
    static engine::Value jsonDecode(std::string_view json);
    // The JSON text, or nullopt when a value cannot be written (functions, object references,
    // non-finite numbers, nesting deeper than MAX_DEPTH).
    static std::optional<std::string> jsonEncode(const engine::Value& json);

    static bool lastDecodeSuccessful();
    // -1 after a successful decode, else the byte offset where the last decode stopped.
    static int32_t getLastErrorIndex();
    // "" after a successful decode; otherwise the last decoded text from 5 bytes before the
    // error position to 15 bytes after it (both clamped, widened to whole UTF-8 characters).
    static std::string getLastErrorSnippet();

private:
    static inline thread_local int32_t lastErrorIndex = -1;
    static inline thread_local std::string lastErrorSnippet;  // "" after a successful decode
};
