/*
 * Keeps a list of weak references to toggles, so the group never keeps one alive. Work on the
 * toggles runs over a snapshot from LiveToggles, whose shared pointers hold each toggle while its
 * callbacks run, even if those register or unregister toggles.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(const std::shared_ptr<Toggle>& toggle) {
    if (!toggle) return;
    for (const auto& t : toggles_)
        if (t.lock() == toggle) return;
    toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const std::weak_ptr<Toggle>& t) {
        auto locked = t.lock();
        // Expired entries go out in the same pass.
        return !locked || locked.get() == toggle;
    });
}

std::vector<std::shared_ptr<Toggle>> ToggleGroup::LiveToggles() const {
    std::vector<std::shared_ptr<Toggle>> live;
    for (const auto& t : toggles_)
        if (auto locked = t.lock(); IsAlive(locked)) live.push_back(std::move(locked));
    return live;
}

void ToggleGroup::NotifyToggleOn(const Toggle* toggle, bool sendCallback) {
    for (const auto& t : LiveToggles())
        if (t.get() != toggle) t->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<std::shared_ptr<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<std::shared_ptr<Toggle>> on;
    for (auto& t : LiveToggles())
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool previous = allowSwitchOff;
    // Lifted for the loop, since with it false the last toggle that is on would refuse to go off.
    allowSwitchOff = true;
    for (const auto& t : LiveToggles()) t->Set(false, sendCallback);
    allowSwitchOff = previous;
}

}  // namespace engine
