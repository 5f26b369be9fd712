#pragma once
// A scroll position 0..1 with a handle of `size` (0..1 of the bar), optionally in steps; set by
// code, by pressing or dragging along the bar. onValueChanged fires with the new value when
// it changes (not for SetValueWithoutNotify). Main thread only.

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"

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

private:
    void Set(float v, bool sendCallback);
    void UpdateDrag(const PointerEventData& data);

    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
};

}  // namespace engine
