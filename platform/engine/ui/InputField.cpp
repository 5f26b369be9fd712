/*
 * Keeps a text entry's UTF-8 string, filters what may enter it and mirrors it into a label.
 * Assigned and typed text both pass character by character through Accepts and the limit, then
 * text_ is replaced, the label refreshed and onValueChanged fired, in that order. Focus gates
 * typing: a click, selection or submit sets it, and each way of ending an edit runs through
 * DeactivateInputField, which fires onEndEdit.
 */
#include "platform/engine/ui/InputField.h"

#include <vector>

#include "platform/engine/ui/Text.h"

namespace engine {

namespace {

// Splits UTF-8 text into characters; a stray byte counts as one character.
std::vector<std::string_view> SplitCharacters(std::string_view s) {
    // The returned views point into s, so the caller's text must outlive them and stay unmodified.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text falls back to one byte, which also keeps the
        // continuation check below within bounds.
        if (i + len > s.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) len = 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

size_t CharacterCount(std::string_view s) { return SplitCharacters(s).size(); }

void EraseLastCharacter(std::string& s) {
    auto chars = SplitCharacters(s);
    if (!chars.empty()) s.resize(s.size() - chars.back().size());
}

bool IsDigit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }
bool IsAsciiLetter(std::string_view c) {
    return c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z'));
}
bool IsLineBreak(std::string_view c) { return c == "\n" || c == "\r"; }

}  // namespace

// Judges one character against the text accepted before it, so "-1.2.3" as a decimal number
// becomes "-1.23": the second point is skipped and the rest kept.
bool InputField::Accepts(const std::string& soFar, std::string_view c) const {
    switch (contentType_) {
        case ContentType::IntegerNumber:
        case ContentType::Pin: return IsDigit(c) || (c == "-" && soFar.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == "-" && soFar.empty()) || (c == "." && soFar.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
        default: return lineType != LineType::SingleLine || !IsLineBreak(c);
    }
}

// The text already entered is not filtered again; the new rules apply from the next edit.
void InputField::set_contentType(ContentType type) {
    contentType_ = type;
    if (type == ContentType::Password || type == ContentType::Pin || type == ContentType::IntegerNumber ||
        type == ContentType::DecimalNumber || type == ContentType::Alphanumeric)
        lineType = LineType::SingleLine;
    UpdateLabel();
}

void InputField::SetText(std::string_view value, bool sendCallback) {
    std::string accepted;
    size_t count = 0;
    for (std::string_view c : SplitCharacters(value)) {
        // Counts accepted characters only: with a limit of 3 and integer content, "a12b34" becomes
        // "123".
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        if (!Accepts(accepted, c)) continue;
        accepted.append(c);
        ++count;
    }
    if (accepted == text_) return;
    text_ = std::move(accepted);
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    auto label = textComponent.lock();
    if (!IsAlive(label)) return;
    bool hidden = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
    // One asterisk per character rather than per byte, so a two-byte letter shows as one.
    label->text = hidden ? std::string(CharacterCount(text_), asteriskChar) : text_;
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns early
    // instead of firing onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

bool InputField::ProcessText(std::string_view typed) {
    if (!focused_ || readOnly || !IsActive() || !IsInteractable()) return false;
    // Edits a copy, so a whole batch fires at most one change event, and none when it cancels
    // itself out, as "a\b" does.
    std::string edited = text_;
    size_t count = CharacterCount(edited);
    bool endEdit = false;
    for (std::string_view c : SplitCharacters(typed)) {
        if (c == "\b") {
            if (count > 0) {
                EraseLastCharacter(edited);
                --count;
            }
            continue;
        }
        if (IsLineBreak(c) && lineType != LineType::MultiLineNewline) {
            endEdit = true;
            break;
        }
        // Skips instead of stopping, so that later erasures still count: with a limit of 3, typing
        // "d\be" after "abc" drops d, erases c and gives "abe".
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) continue;
        if (!Accepts(edited, c)) continue;
        edited.append(c);
        ++count;
    }
    if (edited != text_) {
        text_ = std::move(edited);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    // Comes after the change event, so listeners learn of the new text before they hear that
    // editing ended.
    if (endEdit) DeactivateInputField();
    return true;
}

bool InputField::Submit() {
    if (!focused_) return false;
    DeactivateInputField();
    return true;
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (focused_)
        Submit();
    else
        ActivateInputField();
}

// Typing arrives through ProcessText; there is no keyboard to poll here.
void InputField::OnUpdateSelected(BaseEventData&) {}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::OnDisable() {
    // A field disabled while being edited still reports its text through onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
