/*
 * Keeps the options, the chosen index and the open state, and copies the chosen entry into the
 * caption widgets. Index changes by value or by selection go through Set, which clamps, refreshes
 * the caption and then notifies.
 */
#include "platform/engine/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace engine {

void Dropdown::set_options(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<OptionData> options) {
    for (auto& o : options) options_.push_back(std::move(o));
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool sendCallback) {
    if (options_.empty()) return;
    // With three options, 7 becomes 2 and -1 becomes 0. The comparison follows the clamp, so a
    // request that lands on the current index fires nothing.
    int next = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (next == value_) return;
    value_ = next;
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // An index outside the list, such as 0 with no options, blanks the caption and clears the
    // sprite.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (auto caption = captionText.lock(); IsAlive(caption)) caption->text = shown ? shown->text : std::string();
    if (auto image = captionImage.lock(); IsAlive(image)) image->sprite = shown ? shown->image : nullptr;
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable()) return;
    expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

void Dropdown::SelectOption(int index) {
    if (!expanded_) return;
    // Closing comes first, so onValueChanged listeners already find the list closed.
    Hide();
    set_value(index);
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    if (expanded_)
        Hide();
    else
        Show();
}

// Unlike a click, a submit does not toggle: an open list stays open.
void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
