#pragma once
// A push button: onClick fires on a left click (press and release over the button) or a
// submit while the button is active and interactable. Main thread only.

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    // Clicks the button as the pointer would; nothing when inactive or not interactable.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

    const char* TypeName() const override { return "Button"; }

    static void Describe(auto& d) {
        d.Class("engine.Button", "A push button", BaseClass<Selectable>);
        d.Event("onClick", "fires on a click or submit while active and interactable", &Button::onClick);
        d.Method("Press", "clicks the button as the pointer would", &Button::Press);
    }
};

}  // namespace engine
