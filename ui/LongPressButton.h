#pragma once
// Fires onLongPress once when a press on its object has been held for longer than `interval`
// seconds (game time); releasing or leaving resets it for the next press. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/EventHandlers.h"

class LongPressButton : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler {
public:
    float interval = 0.1f;
    bool isPointerDown = false;
    float recordTime = 0;
    bool hadInvoke = false;
    engine::Event<> onLongPress;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    const char* TypeName() const override { return "LongPressButton"; }

    static void Describe(auto& d) {
        using B = LongPressButton;
        d.Class("LongPressButton", "Fires onLongPress once when a press is held longer than interval",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("interval", "seconds a press is held before onLongPress fires", &B::interval);
        d.ReadOnly("isPointerDown", "a press is being held", &B::isPointerDown);
        d.Event("onLongPress", "fired once per held press", &B::onLongPress);
    }

protected:
    void Update() override;
};
