/*
 * Finds the deepest bracket nesting with a plain counter instead of a stack, so bracket kinds are
 * not matched against each other. Two flags track strings and escapes; for {"a[":[1]} the result
 * is 2, since the quoted bracket is skipped.
 */
#include "platform/engine/JsonNesting.h"

namespace engine {

size_t JsonNesting::DepthOf(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                // The counter is unsigned, so a stray closing bracket at depth 0 must not wrap it.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

}  // namespace engine
