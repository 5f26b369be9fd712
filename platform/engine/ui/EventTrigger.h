/*
 * Gives an object one component that answers to every UI event kind and to contacts. Inheriting a
 * handler interface is what makes a component count as able to handle that kind, so the empty
 * bodies still matter: while enabled, this behaviour ends the upward search of ExecuteEvents at
 * its own object. A subclass changes what happens on an event, not which events are taken.
 */
#pragma once
// A behaviour that receives every pointer, drag, selection and navigation event of its object
// and every contact, through virtual handlers that do nothing here; a subclass overrides the
// ones it forwards (the scripts' event listener does). Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/IContactHandler.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler,
                     public IContactHandler {
public:
    // Suppose a label under a button carries this behaviour. A click on the label finds a click
    // handler there, runs this empty body and does not climb to the button.
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    void OnDrop(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}
    void OnUpdateSelected(BaseEventData&) override {}
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}
    void OnMove(AxisEventData&) override {}
    void OnSubmit(BaseEventData&) override {}
    void OnCancel(BaseEventData&) override {}

    const char* TypeName() const override { return "EventTrigger"; }

    // Describes the class and its base alone. The handlers are not listed, so a binding made from
    // this description does not offer them as methods.
    static void Describe(auto& d) {
        d.Class("engine.EventTrigger", "Receives every pointer, drag, selection and contact event of its object",
                BaseClass<Behaviour>);
    }
};

}  // namespace engine
