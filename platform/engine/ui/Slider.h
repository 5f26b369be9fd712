#pragma once
// A value between minValue and maxValue (whole numbers optional) set by code, by pressing on
// the slider or by dragging across it: the pointer's place along the slider's rectangle gives
// the value. onValueChanged fires with the new value whenever it changes (not for
// SetValueWithoutNotify). Main thread only.

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Event<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or whole numbers re-applies the value (firing when it changes).
    void set_minValue(float v);
    void set_maxValue(float v);
    void set_wholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range and rounded for whole numbers.
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as 0..1 across the range.
    float normalizedValue() const;
    void set_normalizedValue(float n);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

    const char* TypeName() const override { return "Slider"; }

    // The range and whole numbers before the value, which is clamped to them.
    static void Describe(auto& d) {
        d.Class("engine.Slider", "A value within a range, set by code or by the pointer", BaseClass<Selectable>);
        d.Enumeration("SliderDirection", "the way the value grows along the slider",
                      Values<SliderDirection>{{"LeftToRight", SliderDirection::LeftToRight},
                                              {"RightToLeft", SliderDirection::RightToLeft},
                                              {"BottomToTop", SliderDirection::BottomToTop},
                                              {"TopToBottom", SliderDirection::TopToBottom}});
        d.Event("onValueChanged", "fires with the new value when it changes", &Slider::onValueChanged);
        d.Configured("direction", "the way the value grows along the slider", &Slider::direction);
        d.Configured("minValue", "lower end of the range", &Slider::minValue, &Slider::set_minValue);
        d.Configured("maxValue", "upper end of the range", &Slider::maxValue, &Slider::set_maxValue);
        d.Configured("wholeNumbers", "the value is rounded to whole numbers", &Slider::wholeNumbers,
                     &Slider::set_wholeNumbers);
        d.Configured("value", "the value, clamped to the range", &Slider::value, &Slider::set_value);
        d.Property("normalizedValue", "the value as 0..1 across the range", &Slider::normalizedValue,
                   &Slider::set_normalizedValue);
        d.Method("SetValueWithoutNotify", "sets the value without firing onValueChanged", &Slider::SetValueWithoutNotify);
    }

private:
    void Set(float v, bool sendCallback);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& data);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
