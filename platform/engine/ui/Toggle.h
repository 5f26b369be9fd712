#pragma once
// An on/off switch: a left click or submit flips isOn; onValueChanged fires with the new state
// whenever it changes (not for SetIsOnWithoutNotify). In a ToggleGroup turning one on turns
// the others off. Main thread only.

#include <memory>

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<bool> onValueChanged;
    // The check mark (a reference for screens; its look is not changed here).
    std::weak_ptr<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    std::shared_ptr<ToggleGroup> group() const { return group_.lock(); }
    // Joins the group (leaving the previous one); null leaves the group.
    void set_group(const std::shared_ptr<ToggleGroup>& group);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

    const char* TypeName() const override { return "Toggle"; }

    static void Describe(auto& d) {
        d.Class("engine.Toggle", "An on/off switch, exclusive within its group", BaseClass<Selectable>);
        d.Event("onValueChanged", "fires with the new state when it changes", &Toggle::onValueChanged);
        d.Configured("isOn", "the switch is on", &Toggle::isOn, &Toggle::set_isOn);
        d.Configured("group", "the group that keeps its toggles exclusive; null for none", &Toggle::group,
                     &Toggle::set_group);
        d.Configured(
            "graphic", "the check mark",
            [](const Toggle& t) { return t.graphic.lock(); },
            [](Toggle& t, std::shared_ptr<Graphic> g) { t.graphic = g; });
        d.Method("SetIsOnWithoutNotify", "sets the state without firing onValueChanged", &Toggle::SetIsOnWithoutNotify);
    }

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool sendCallback);
    void InternalToggle();

    bool isOn_ = false;
    std::weak_ptr<ToggleGroup> group_;
};

}  // namespace engine
