#pragma once
// Receives every pointer, drag, selection and contact event of its object and forwards each
// to the callbacks scripts assigned to the matching field (23 of them, all empty at
// creation). Pointer, base and axis callbacks get (this object, the event data); contact
// callbacks get the other collider. Main thread only.

#include <memory>

#include "platform/engine/ui/EventTrigger.h"
#include "scripting/ScriptDelegate.h"

namespace GameLogic {

class EventTriggerListener : public engine::EventTrigger {
public:
    // The object's listener, added when it has none; null for a null or destroyed object.
    static std::shared_ptr<EventTriggerListener> Get(engine::GameObject* go);
    // The existing listener or null, without adding one.
    static std::shared_ptr<EventTriggerListener> GetWithNil(engine::GameObject* go);

    ColliderEventDelegate onTriggerEnter, onTriggerExit, onTriggerStay;
    ColliderEventDelegate onCollisionEnter, onCollisionExit, onCollisionStay;
    PointerEventDelegate onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
    PointerEventDelegate onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag, onDrop, onScroll;
    BaseEventDelegate onUpdateSelected, onSelect, onDeselect, onSubmit, onCancel;
    AxisEventDelegate onMove;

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
    void OnMove(engine::AxisEventData& data) override;

    void OnTriggerEnter(engine::Collider& other) override { FireCollider(onTriggerEnter, other); }
    void OnTriggerExit(engine::Collider& other) override { FireCollider(onTriggerExit, other); }
    void OnTriggerStay(engine::Collider& other) override { FireCollider(onTriggerStay, other); }
    void OnCollisionEnter(engine::Collision& collision) override { FireCollision(onCollisionEnter, collision); }
    void OnCollisionExit(engine::Collision& collision) override { FireCollision(onCollisionExit, collision); }
    void OnCollisionStay(engine::Collision& collision) override { FireCollision(onCollisionStay, collision); }

    const char* TypeName() const override { return "EventTriggerListener"; }

private:
    engine::Value Self() const;
    void FirePointer(const PointerEventDelegate& callbacks, engine::PointerEventData& data);
    void FireBase(const BaseEventDelegate& callbacks, engine::BaseEventData& data);
    static void FireCollider(const ColliderEventDelegate& callbacks, engine::Collider& other);
    static void FireCollision(const ColliderEventDelegate& callbacks, engine::Collision& collision);
};

}  // namespace GameLogic
