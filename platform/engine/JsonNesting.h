#pragma once
// Measures how deeply a JSON text nests its arrays and objects, in one pass without recursion,
// so readers can refuse hostile content before a recursive walk (or destructor) meets it.
// Any thread.

#include <cstddef>
#include <string_view>

namespace engine {

class JsonNesting {
public:
    // The deepest content any reader of packaged or downloaded JSON accepts.
    static constexpr size_t MAX_CONTENT_DEPTH = 128;

    // The greatest number of open brackets at any point, counting only those outside strings.
    // Not a validator: malformed text gives the depth reached so far.
    static size_t DepthOf(std::string_view text);
    // True when the text nests deeper than `limit`.
    static bool Exceeds(std::string_view text, size_t limit = MAX_CONTENT_DEPTH) { return DepthOf(text) > limit; }
};

}  // namespace engine
