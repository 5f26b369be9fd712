#include "ui/CheckInputLength.h"

#include <bitset>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/InputField.h"

namespace {

// One character of the text: its bytes in the UTF-8 string and its code (U+FFFD when the
// bytes are not valid UTF-8).
struct Character {
    size_t offset = 0;
    size_t length = 0;
    char32_t code = 0;
};

std::vector<Character> Decode(const std::string& s) {
    std::vector<Character> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t code = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = n != 0 && i + n <= s.size();
        for (size_t k = 1; valid && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            valid = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back({i, 1, 0xFFFD});
            ++i;
            continue;
        }
        out.push_back({i, n, code});
        i += n;
    }
    return out;
}

// Weight of one 16-bit unit of the character; a character beyond 16 bits is two such units,
// each a lone half that no narrow form can hold, so each weighs 2.
int UnitWeight(char32_t code, CheckInputLength::SplitType mode) {
    if (code > 0xFFFF) return 2;
    switch (mode) {
        case CheckInputLength::SplitType::ASCII: return code > 0x7F || code == U'?' ? 2 : 1;
        case CheckInputLength::SplitType::Unicode: return code >= 256 ? 2 : 1;
        // This system's default text encoding is UTF-8, so GB and UTF8 weigh alike.
        case CheckInputLength::SplitType::GB:
        case CheckInputLength::SplitType::UTF8: return code > 0x7F ? 2 : 1;
    }
    return 0;
}

void LogBytes(const std::string& text, const Character& c) {
    std::string line = "[" + text.substr(c.offset, c.length) + "]";
    for (size_t k = 0; k < c.length; ++k)
        line += std::bitset<8>(static_cast<unsigned char>(text[c.offset + k])).to_string() + "  ";
    line += "字节数=" + std::to_string(c.length);
    engine::Debug::Log(line);
}

}  // namespace

std::string CheckInputLength::Cut(const std::string& text, int limit, SplitType mode) {
    if (mode != SplitType::ASCII && mode != SplitType::GB && mode != SplitType::Unicode && mode != SplitType::UTF8)
        return "";
    const std::vector<Character> chars = Decode(text);
    const int maxUnits = limit + 1;
    int units = 0, weight = 0;
    size_t end = 0;
    for (const Character& c : chars) {
        const int n = c.code > 0xFFFF ? 2 : 1;
        // Whole characters only: half of a pair would leave broken text behind.
        if (units + n > maxUnits) break;
        units += n;
        if (mode == SplitType::UTF8) LogBytes(text, c);
        const int w = n * UnitWeight(c.code, mode);
        if (weight + w > limit) break;
        weight += w;
        end = c.offset + c.length;
    }
    return text.substr(0, end);
}

void CheckInputLength::Start() {
    if (input) Attach(input);
}

void CheckInputLength::Attach(const std::shared_ptr<engine::InputField>& field) {
    if (input && listener_) input->onValueChanged.RemoveListener(listener_);
    input = field;
    listener_ = 0;
    if (input) listener_ = input->onValueChanged.AddListener([this](const std::string& t) { OnChanged(t); });
}

void CheckInputLength::OnDestroy() {
    if (input && listener_) input->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void CheckInputLength::OnChanged(const std::string& text) {
    const std::string cut = Cut(text, CHARACTER_LIMIT, m_SplitType);
    if (cut != text && input) input->set_text(cut);
}
