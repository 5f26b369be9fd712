/*
 * Finds or creates an object's listener component and turns the engine's event calls into script
 * callbacks. The header's overrides pick the matching delegate and pass it to a Fire helper, which
 * returns at once if the delegate is empty and otherwise wraps the arguments as engine::Value and
 * invokes it.
 */
#include "scripting/EventTriggerListener.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/Collision.h"
#include "platform/engine/ui/PointerEventData.h"

namespace GameLogic {

namespace {

// Scripts get their own copy of the event data: the engine's record lives only for the call.
template <class Data>
engine::Value DataValue(const Data& data) {
    // Copies by the static type, so FireBase passes on a BaseEventData even when the engine's
    // record is of a derived class.
    return engine::Value::FromObject(std::make_shared<Data>(data));
}

engine::Value ColliderValue(engine::Collider* collider) {
    if (!collider) return {};
    // shared_from_this requires that the collider is already owned by a shared_ptr.
    auto shared = std::static_pointer_cast<engine::Collider>(collider->shared_from_this());
    return engine::Value::FromObject(shared);
}

}  // namespace

std::shared_ptr<EventTriggerListener> EventTriggerListener::Get(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return nullptr;
    // Repeated calls return the same listener, so callbacks assigned earlier stay in place.
    if (auto existing = go->GetComponent<EventTriggerListener>()) return existing;
    return go->AddComponent<EventTriggerListener>();
}

std::shared_ptr<EventTriggerListener> EventTriggerListener::GetWithNil(engine::GameObject* go) {
    return engine::IsAlive(go) ? go->GetComponent<EventTriggerListener>() : nullptr;
}

engine::Value EventTriggerListener::Self() const {
    return gameObject() ? engine::Value::FromObject(gameObject()->SharedFromThis()) : engine::Value();
}

void EventTriggerListener::FirePointer(const PointerEventDelegate& callbacks, engine::PointerEventData& data) {
    // Testing first avoids copying the event data when no script listens.
    if (!callbacks.Empty()) callbacks.Invoke({Self(), DataValue(data)});
}

void EventTriggerListener::FireBase(const BaseEventDelegate& callbacks, engine::BaseEventData& data) {
    if (!callbacks.Empty()) callbacks.Invoke({Self(), DataValue(data)});
}

void EventTriggerListener::OnMove(engine::AxisEventData& data) {
    if (!onMove.Empty()) onMove.Invoke({Self(), DataValue(data)});
}

void EventTriggerListener::FireCollider(const ColliderEventDelegate& callbacks, engine::Collider& other) {
    if (!callbacks.Empty()) callbacks.Invoke({ColliderValue(&other)});
}

void EventTriggerListener::FireCollision(const ColliderEventDelegate& callbacks, engine::Collision& collision) {
    // A collision without a collider reaches the script as an empty value.
    if (!callbacks.Empty()) callbacks.Invoke({ColliderValue(collision.collider.get())});
}

}  // namespace GameLogic
