/*
 * Flips a switch on a left click or submit and keeps it in step with its group. Both inputs go
 * through InternalToggle to Set, which may refuse to turn off, then stores the state, tells the
 * group, and fires onValueChanged last.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::set_group(const std::shared_ptr<ToggleGroup>& group) {
    auto previous = group_.lock();
    if (previous == group) return;
    if (previous) previous->UnregisterToggle(this);
    group_ = group;
    if (!group) return;
    auto self = std::static_pointer_cast<Toggle>(weak_from_this().lock());
    // Registration needs a shared owner; without one the group is remembered but not joined.
    if (!self) return;
    group->RegisterToggle(self);
    if (isOn_ && group->isActiveAndEnabled() && IsActive()) group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool sendCallback) {
    if (isOn_ == on) return;
    auto group = group_.lock();
    // A disabled toggle or group skips the group rules, so the toggle then switches freely.
    bool grouped = IsAlive(group) && group->isActiveAndEnabled() && IsActive();
    if (!on && grouped && !group->allowSwitchOff) {
        // The last toggle that is on in a group without switch-off stays on.
        bool anotherOn = false;
        for (const auto& t : group->ActiveToggles()) anotherOn = anotherOn || t.get() != this;
        if (!anotherOn) return;
    }
    isOn_ = on;
    if (on && grouped) group->NotifyToggleOn(this, sendCallback);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::OnDestroy() {
    if (auto group = group_.lock()) group->UnregisterToggle(this);
    Selectable::OnDestroy();
}

}  // namespace engine
