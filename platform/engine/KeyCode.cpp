/*
 * Turns a key's text name into a KeyCode through a table built on the first lookup and kept for
 * the life of the process. Lookups are lowercased first, so every name in the table has to be
 * lower case to be reachable. Unknown names give KeyCode::None.
 */
#include "platform/engine/KeyCode.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, KeyCode> BuildNames() {
    std::unordered_map<std::string, KeyCode> names = {
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},           {"return", KeyCode::Return},
        {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},     {"space", KeyCode::Space},
        {"delete", KeyCode::Delete},       {"up", KeyCode::UpArrow},        {"down", KeyCode::DownArrow},
        {"right", KeyCode::RightArrow},    {"left", KeyCode::LeftArrow},    {"right shift", KeyCode::RightShift},
        {"left shift", KeyCode::LeftShift}, {"right ctrl", KeyCode::RightControl},
        {"left ctrl", KeyCode::LeftControl}, {"right alt", KeyCode::RightAlt}, {"left alt", KeyCode::LeftAlt},
        {"mouse 0", KeyCode::Mouse0},      {"mouse 1", KeyCode::Mouse1},    {"mouse 2", KeyCode::Mouse2},
    };
    // Letters, digits and function keys are computed by offset, which needs each of these ranges
    // to be consecutive in KeyCode: 'c' is A + 2.
    for (int i = 0; i < 26; ++i)
        names[std::string(1, static_cast<char>('a' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i)
        names[std::string(1, static_cast<char>('0' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 0; i < 12; ++i) {
        std::string name = "f";
        name += std::to_string(i + 1);  // built in two steps: g++ 12 warns falsely on "f" + string at -O3
        // Numbering starts at f1 while the offset starts at 0, so "f12" is F1 + 11.
        names[name] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    }
    return names;
}
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    static const auto* names = new std::unordered_map<std::string, KeyCode>(BuildNames());
    std::string lower(name);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto it = names->find(lower);
    return it == names->end() ? KeyCode::None : it->second;
}

}  // namespace engine
