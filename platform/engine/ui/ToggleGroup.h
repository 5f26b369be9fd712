#pragma once
// Makes its toggles mutually exclusive: turning one on turns the others off. With
// allowSwitchOff false the last toggle that is on cannot be turned off. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(const std::shared_ptr<Toggle>& toggle);
    void UnregisterToggle(const Toggle* toggle);
    // Turns every other registered toggle off (their events fire when sendCallback).
    void NotifyToggleOn(const Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<std::shared_ptr<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    const char* TypeName() const override { return "ToggleGroup"; }

    static void Describe(auto& d) {
        d.Class("engine.ToggleGroup", "Makes its toggles mutually exclusive", BaseClass<Behaviour>);
        d.Configured("allowSwitchOff", "the last toggle that is on may be turned off", &ToggleGroup::allowSwitchOff);
        d.Method("AnyTogglesOn", "a toggle of the group is on", &ToggleGroup::AnyTogglesOn);
        d.Method("ActiveToggles", "the toggles of the group that are on", &ToggleGroup::ActiveToggles);
        d.Method("SetAllTogglesOff", "turns every toggle off, firing their events when asked",
                 &ToggleGroup::SetAllTogglesOff);
    }

private:
    std::vector<std::shared_ptr<Toggle>> LiveToggles() const;

    std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace engine
