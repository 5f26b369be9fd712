#pragma once
// A scroll position 0..1 with a handle of `size` (0..1 of the bar), optionally in steps; set by
// code, by pressing or dragging along the bar. onValueChanged fires with the new value when
// it changes (not for SetValueWithoutNotify). Main thread only.

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Event<float> onValueChanged;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    float value() const { return value_; }
    // Clamped to 0..1 and snapped to the steps when numberOfSteps > 1.
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void set_size(float s);
    int numberOfSteps() const { return numberOfSteps_; }
    void set_numberOfSteps(int steps);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

    const char* TypeName() const override { return "Scrollbar"; }

    // The steps before the value, which snaps to them.
    static void Describe(auto& d) {
        d.Class("engine.Scrollbar", "A scroll position 0..1 with a handle, set by code or by the pointer",
                BaseClass<Selectable>);
        d.Enumeration("ScrollbarDirection", "the way the value grows along the bar",
                      Values<ScrollbarDirection>{{"LeftToRight", ScrollbarDirection::LeftToRight},
                                                 {"RightToLeft", ScrollbarDirection::RightToLeft},
                                                 {"BottomToTop", ScrollbarDirection::BottomToTop},
                                                 {"TopToBottom", ScrollbarDirection::TopToBottom}});
        d.Event("onValueChanged", "fires with the new value when it changes", &Scrollbar::onValueChanged);
        d.Configured("direction", "the way the value grows along the bar", &Scrollbar::direction);
        d.Configured("size", "the handle's length, 0..1 of the bar", &Scrollbar::size, &Scrollbar::set_size);
        d.Configured("numberOfSteps", "positions the value snaps to; 0 or 1 for none", &Scrollbar::numberOfSteps,
                     &Scrollbar::set_numberOfSteps);
        d.Configured("value", "the scroll position, 0..1", &Scrollbar::value, &Scrollbar::set_value);
        d.Method("SetValueWithoutNotify", "sets the value without firing onValueChanged",
                 &Scrollbar::SetValueWithoutNotify);
    }

private:
    void Set(float v, bool sendCallback);
    void UpdateDrag(const PointerEventData& data);

    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
};

}  // namespace engine
