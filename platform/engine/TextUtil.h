#pragma once
// Small ASCII text helpers shared by the engine and the layers above it (bundle and asset
// names, settings words, manifest names). Locale-independent; any thread.

#include <cctype>
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Drops leading and trailing white space (space, tab, line breaks, vertical tab, form feed).
inline std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// "Vector3(1, 2.5, 0)": a value type's text, each part in its shortest exact form.
inline std::string ValueText(const char* name, std::initializer_list<float> parts) {
    std::string text = std::string(name) + "(";
    bool first = true;
    for (float part : parts) {
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, part);
        if (!first) text += ", ";
        text.append(digits, result.ptr);
        first = false;
    }
    return text + ")";
}

}  // namespace engine
