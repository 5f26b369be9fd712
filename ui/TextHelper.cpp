/*
 * Runs a number count as a coroutine on the label found in Awake. AddNumberText and ResetText both
 * end the running count before they write, so two counts never compete for the label.
 */
#include "ui/TextHelper.h"

#include <charconv>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

void TextHelper::Awake() { content = gameObject()->GetComponent<engine::Text>(); }

std::string TextHelper::FormatNumber(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

void TextHelper::StopCount() {
    if (count_) StopCoroutine(count_);
    count_ = nullptr;
}

void TextHelper::AddNumberText(int startNumber, int endNumber, std::string overText, float time) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    StopCount();
    if (content) count_ = StartCoroutine(Count(static_cast<float>(startNumber), static_cast<float>(endNumber),
                                                std::move(overText), time));
}

// overText is taken by value so that the coroutine owns it across the waits. From 0 to 10 in 4
// seconds the step is 2.5: the label shows 0, 2.5, 5, 7.5 and 10, then the closing text.
engine::Routine TextHelper::Count(float start, float end, std::string overText, float time) {
    // A zero or negative time reaches the end in one step instead of dividing by zero.
    const float step = time > 0 ? (end - start) / time : end - start;
    const float low = start < end ? start : end, high = start < end ? end : start;
    float value = start;
    content->text = FormatNumber(value);
    while (true) {
        co_await engine::WaitForSeconds{1};
        if (value == end) {
            content->text = overText;
            co_return;
        }
        value += step;
        // The clamp lands value exactly on end, which the equality test above relies on; a step
        // that jumped past end would otherwise keep the loop running.
        value = value < low ? low : (value > high ? high : value);
        content->text = FormatNumber(value);
    }
}

void TextHelper::ResetText(const std::string& text) {
    StopCount();
    if (content) content->text = text;
}

void TextHelper::Stop_Co() {
    if (gameObject() && gameObject()->activeInHierarchy()) StopCount();
}
