/*
 * Connects engine events to script functions in three layers. The engine calls a virtual handler,
 * the handler passes the field of the same name (lower-case first letter) with the event to a Fire
 * helper chosen by the kind of event, and the helper runs what scripts stored in that field.
 * Describe exposes those same fields to the script side, so an assignment made by a script is what
 * the next event reads. The callback fields are the only state declared here, and they belong to
 * one listener, so scripts first obtain that listener through Get or GetWithNil and then assign.
 */
#pragma once
// Receives every pointer, drag, selection and contact event of its object and forwards each
// to the callbacks scripts assigned to the matching field (23 of them, all empty at
// creation). Pointer, base and axis callbacks get (this object, the event data); contact
// callbacks get the other collider. Main thread only.

#include <memory>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/ui/EventTrigger.h"
#include "scripting/ScriptDelegate.h"

namespace GameLogic {

class EventTriggerListener : public engine::EventTrigger {
public:
    // The object's listener, added when it has none; null for a null or destroyed object.
    static std::shared_ptr<EventTriggerListener> Get(engine::GameObject* go);
    // The existing listener or null, without adding one.
    static std::shared_ptr<EventTriggerListener> GetWithNil(engine::GameObject* go);

    // Trigger and collision fields share one delegate type, although the engine reports the first
    // with a Collider and the second with a Collision. A script function can therefore serve both
    // kinds, as it gets a collider either way.
    ColliderEventDelegate onTriggerEnter, onTriggerExit, onTriggerStay;
    ColliderEventDelegate onCollisionEnter, onCollisionExit, onCollisionStay;
    // A field and its handler differ only in the case of the first letter: onPointerEnter is the
    // stored callbacks, OnPointerEnter the engine's entry point. Mixing them up in an edit changes
    // the meaning completely.
    PointerEventDelegate onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
    PointerEventDelegate onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag, onDrop, onScroll;
    BaseEventDelegate onUpdateSelected, onSelect, onDeselect, onSubmit, onCancel;
    // The only field of the axis type; the Fire helpers take the pointer, base and collider types,
    // so none of them accepts it.
    AxisEventDelegate onMove;

    // The event data travels on by non-const reference, so the helper works on the very object the
    // engine delivered and not on a copy.
    void OnPointerEnter(engine::PointerEventData& data) override { FirePointer(onPointerEnter, data); }
    void OnPointerExit(engine::PointerEventData& data) override { FirePointer(onPointerExit, data); }
    void OnPointerDown(engine::PointerEventData& data) override { FirePointer(onPointerDown, data); }
    void OnPointerUp(engine::PointerEventData& data) override { FirePointer(onPointerUp, data); }
    void OnPointerClick(engine::PointerEventData& data) override { FirePointer(onPointerClick, data); }
    void OnInitializePotentialDrag(engine::PointerEventData& data) override {
        FirePointer(onInitializePotentialDrag, data);
    }
    void OnBeginDrag(engine::PointerEventData& data) override { FirePointer(onBeginDrag, data); }
    void OnDrag(engine::PointerEventData& data) override { FirePointer(onDrag, data); }
    void OnEndDrag(engine::PointerEventData& data) override { FirePointer(onEndDrag, data); }
    void OnDrop(engine::PointerEventData& data) override { FirePointer(onDrop, data); }
    void OnScroll(engine::PointerEventData& data) override { FirePointer(onScroll, data); }
    void OnUpdateSelected(engine::BaseEventData& data) override { FireBase(onUpdateSelected, data); }
    void OnSelect(engine::BaseEventData& data) override { FireBase(onSelect, data); }
    void OnDeselect(engine::BaseEventData& data) override { FireBase(onDeselect, data); }
    void OnSubmit(engine::BaseEventData& data) override { FireBase(onSubmit, data); }
    void OnCancel(engine::BaseEventData& data) override { FireBase(onCancel, data); }
    // The one handler without an inline body, because there is no shared helper for axis callbacks
    // to delegate to.
    void OnMove(engine::AxisEventData& data) override;

    void OnTriggerEnter(engine::Collider& other) override { FireCollider(onTriggerEnter, other); }
    void OnTriggerExit(engine::Collider& other) override { FireCollider(onTriggerExit, other); }
    void OnTriggerStay(engine::Collider& other) override { FireCollider(onTriggerStay, other); }
    // Collisions go through a helper of their own, since a Collision is not itself a Collider,
    // while the callbacks expect one.
    void OnCollisionEnter(engine::Collision& collision) override { FireCollision(onCollisionEnter, collision); }
    void OnCollisionExit(engine::Collision& collision) override { FireCollision(onCollisionExit, collision); }
    void OnCollisionStay(engine::Collision& collision) override { FireCollision(onCollisionStay, collision); }

    // The bare class name; scripts see the qualified "GameLogic.EventTriggerListener" given in
    // Describe, so the two strings are not interchangeable.
    const char* TypeName() const override { return "EventTriggerListener"; }

    // The auto parameter makes this a template, instantiated for whichever describer is passed in,
    // so its body has to stay in the header. A new event needs three matching parts: a field, an
    // override that fires it, and a Callback entry here. Without the entry the event would still
    // fire, but scripts would have no described field to assign.
    static void Describe(auto& d) {
        using L = EventTriggerListener;
        // The base named for scripts is Behaviour, not the direct C++ base EventTrigger, so the
        // EventTrigger level does not appear in the described hierarchy.
        d.Class("GameLogic.EventTriggerListener",
                "Forwards an object's pointer, selection and contact events to scripts",
                engine::BaseClass<engine::Behaviour>);
        d.StaticFunction("Get", "the object's listener, added when it has none; nil for no object",
                         [](engine::GameObject* go) { return L::Get(go); });
        // The better choice for clearing callbacks: Get on an object without a listener would add
        // one just to have its fields emptied.
        d.StaticFunction("GetWithNil", "the object's listener, nil when it has none",
                         [](engine::GameObject* go) { return L::GetWithNil(go); });
        // The quoted name is what scripts write, and the pointer to member selects the storage in
        // whichever listener is being accessed. The compiler cannot check that the two agree: a
        // name paired with another field of the same type would compile and route the wrong event.
        d.Callback("onTriggerEnter", "script functions called on the other collider entering a trigger",
                   &L::onTriggerEnter);
        d.Callback("onTriggerExit", "script functions called on the other collider leaving a trigger",
                   &L::onTriggerExit);
        d.Callback("onTriggerStay", "script functions called on the other collider staying in a trigger",
                   &L::onTriggerStay);
        d.Callback("onCollisionEnter", "script functions called on the other collider starting a contact",
                   &L::onCollisionEnter);
        d.Callback("onCollisionExit", "script functions called on the other collider ending a contact",
                   &L::onCollisionExit);
        d.Callback("onCollisionStay", "script functions called on the other collider staying in contact",
                   &L::onCollisionStay);
        d.Callback("onPointerEnter", "script functions called on the pointer entering the object",
                   &L::onPointerEnter);
        d.Callback("onPointerExit", "script functions called on the pointer leaving the object",
                   &L::onPointerExit);
        d.Callback("onPointerDown", "script functions called on a press on the object", &L::onPointerDown);
        d.Callback("onPointerUp", "script functions called on a release after a press on the object",
                   &L::onPointerUp);
        d.Callback("onPointerClick", "script functions called on a click on the object", &L::onPointerClick);
        d.Callback("onInitializePotentialDrag", "script functions called on a press that may start a drag",
                   &L::onInitializePotentialDrag);
        d.Callback("onBeginDrag", "script functions called on a drag starting", &L::onBeginDrag);
        d.Callback("onDrag", "script functions called on each drag movement", &L::onDrag);
        d.Callback("onEndDrag", "script functions called on a drag ending", &L::onEndDrag);
        d.Callback("onDrop", "script functions called on a drag dropped on the object", &L::onDrop);
        d.Callback("onScroll", "script functions called on a scroll over the object", &L::onScroll);
        // Runs every frame for as long as the selection lasts, so a function assigned here costs
        // far more than one on onSelect, which runs once per selection.
        d.Callback("onUpdateSelected", "script functions called on each frame while the object is selected",
                   &L::onUpdateSelected);
        d.Callback("onSelect", "script functions called on the object becoming selected", &L::onSelect);
        d.Callback("onDeselect", "script functions called on the object losing the selection",
                   &L::onDeselect);
        d.Callback("onSubmit", "script functions called on a submit while the object is selected",
                   &L::onSubmit);
        d.Callback("onCancel", "script functions called on a cancel while the object is selected",
                   &L::onCancel);
        d.Callback("onMove", "script functions called on a move input while the object is selected",
                   &L::onMove);
    }

private:
    // Supplies the first argument of the pointer, base and axis callbacks. This need for the
    // instance is why FirePointer and FireBase are members, while the contact helpers, which pass
    // on only the other collider, can be static.
    engine::Value Self() const;
    // The callbacks parameter is an alias of the listener's field, not a snapshot: if a running
    // script function assigns to that field, the object behind this reference changes too.
    void FirePointer(const PointerEventDelegate& callbacks, engine::PointerEventData& data);
    void FireBase(const BaseEventDelegate& callbacks, engine::BaseEventData& data);
    static void FireCollider(const ColliderEventDelegate& callbacks, engine::Collider& other);
    static void FireCollision(const ColliderEventDelegate& callbacks, engine::Collision& collision);
};

}  // namespace GameLogic
