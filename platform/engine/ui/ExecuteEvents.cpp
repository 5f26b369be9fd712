/*
 * Finds the components of an object that implement an event's interface and calls them. One
 * switch, Dispatch, ties each kind to its interface and serves two purposes: with data it makes
 * the call, with null data it just tests. CanHandle builds on the test, GetEventHandler climbs the
 * hierarchy with CanHandle, and ExecuteHierarchy runs Execute on the object found. Execute checks
 * the data type before dispatching, because a failed cast would otherwise pass for a mere test.
 */
#include "platform/engine/ui/ExecuteEvents.h"

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

// The switch has no default, so compilers that check enumeration switches can point out a kind
// without a name.
const char* EventKindName(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter: return "PointerEnter";
        case EventKind::PointerExit: return "PointerExit";
        case EventKind::PointerDown: return "PointerDown";
        case EventKind::PointerUp: return "PointerUp";
        case EventKind::PointerClick: return "PointerClick";
        case EventKind::InitializePotentialDrag: return "InitializePotentialDrag";
        case EventKind::BeginDrag: return "BeginDrag";
        case EventKind::Drag: return "Drag";
        case EventKind::EndDrag: return "EndDrag";
        case EventKind::Drop: return "Drop";
        case EventKind::Scroll: return "Scroll";
        case EventKind::UpdateSelected: return "UpdateSelected";
        case EventKind::Select: return "Select";
        case EventKind::Deselect: return "Deselect";
        case EventKind::Move: return "Move";
        case EventKind::Submit: return "Submit";
        case EventKind::Cancel: return "Cancel";
    }
    return "Unknown";
}

namespace {

// Must list the same kinds that receive the pointer argument in Dispatch. If one were left out,
// Execute given the wrong data would call nothing and still report the event as handled.
bool IsPointerKind(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
        case EventKind::PointerExit:
        case EventKind::PointerDown:
        case EventKind::PointerUp:
        case EventKind::PointerClick:
        case EventKind::InitializePotentialDrag:
        case EventKind::BeginDrag:
        case EventKind::Drag:
        case EventKind::EndDrag:
        case EventKind::Drop:
        case EventKind::Scroll: return true;
        default: return false;
    }
}

template <class Handler, class Data>
bool Call(Component& c, Data* data, void (Handler::*method)(Data&)) {
    // A cross-cast: Component and the handler interface are unrelated, and the cast succeeds when
    // the actual object derives from both.
    auto* handler = dynamic_cast<Handler*>(&c);
    if (!handler) return false;
    if (data) GuardedCall("UI event handler", [&] { (handler->*method)(*data); });
    // The result says that the interface is implemented, whatever the handler did and even when no
    // data was given.
    return true;
}

// Calls the handler when the component implements it (a null data only tests for it).
bool Dispatch(Component& c, EventKind kind, PointerEventData* p, AxisEventData* a, BaseEventData* b) {
    switch (kind) {
        case EventKind::PointerEnter: return Call(c, p, &IPointerEnterHandler::OnPointerEnter);
        case EventKind::PointerExit: return Call(c, p, &IPointerExitHandler::OnPointerExit);
        case EventKind::PointerDown: return Call(c, p, &IPointerDownHandler::OnPointerDown);
        case EventKind::PointerUp: return Call(c, p, &IPointerUpHandler::OnPointerUp);
        case EventKind::PointerClick: return Call(c, p, &IPointerClickHandler::OnPointerClick);
        case EventKind::InitializePotentialDrag:
            return Call(c, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        case EventKind::BeginDrag: return Call(c, p, &IBeginDragHandler::OnBeginDrag);
        case EventKind::Drag: return Call(c, p, &IDragHandler::OnDrag);
        case EventKind::EndDrag: return Call(c, p, &IEndDragHandler::OnEndDrag);
        case EventKind::Drop: return Call(c, p, &IDropHandler::OnDrop);
        case EventKind::Scroll: return Call(c, p, &IScrollHandler::OnScroll);
        case EventKind::UpdateSelected: return Call(c, b, &IUpdateSelectedHandler::OnUpdateSelected);
        case EventKind::Select: return Call(c, b, &ISelectHandler::OnSelect);
        case EventKind::Deselect: return Call(c, b, &IDeselectHandler::OnDeselect);
        case EventKind::Move: return Call(c, a, &IMoveHandler::OnMove);
        case EventKind::Submit: return Call(c, b, &ISubmitHandler::OnSubmit);
        case EventKind::Cancel: return Call(c, b, &ICancelHandler::OnCancel);
    }
    return false;
}

// Behaviours must be enabled as well as active; other components have no such switch here, so an
// active object is enough.
bool ShouldSendTo(const Component& c) {
    if (c.IsDestroyed() || !c.gameObject()) return false;
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&c)) return behaviour->isActiveAndEnabled();
    return c.gameObject()->activeInHierarchy();
}

bool Usable(const GameObject* object) { return object && !object->IsDestroyed() && object->activeInHierarchy(); }

}  // namespace

bool ExecuteEvents::Implements(const Component& component, EventKind kind) {
    // Dropping const is harmless here: with three null data pointers, Call returns before invoking
    // a handler.
    return Dispatch(const_cast<Component&>(component), kind, nullptr, nullptr, nullptr);
}

bool ExecuteEvents::CanHandle(const GameObject* object, EventKind kind) {
    if (!Usable(object)) return false;
    for (const auto& c : object->components())
        if (ShouldSendTo(*c) && Implements(*c, kind)) return true;
    return false;
}

bool ExecuteEvents::Execute(GameObject* target, EventKind kind, BaseEventData& data) {
    if (!Usable(target)) return false;
    PointerEventData* pointer = dynamic_cast<PointerEventData*>(&data);
    AxisEventData* axis = dynamic_cast<AxisEventData*>(&data);
    // A plain BaseEventData sent as Drag, for example, leaves pointer null and is refused here.
    // Selection, submit and cancel kinds accept any data type.
    if ((IsPointerKind(kind) && !pointer) || (kind == EventKind::Move && !axis)) {
        Debug::LogError(std::string("ExecuteEvents: wrong event data for ") + EventKindName(kind));
        return false;
    }
    // A handler may add or remove components; walk a copy and recheck each.
    std::vector<std::shared_ptr<Component>> components = target->components();
    bool handled = false;
    for (const auto& c : components) {
        // Tested right before the call, so a component that an earlier handler disabled or
        // destroyed is skipped, while the copied list keeps it in memory.
        if (!ShouldSendTo(*c) || !Implements(*c, kind)) continue;
        Dispatch(*c, kind, pointer, axis, &data);
        handled = true;
    }
    return handled;
}

// The search starts at root itself. An inactive object or one whose handlers are disabled does not
// stop it; the climb goes on to the parent.
std::shared_ptr<GameObject> ExecuteEvents::GetEventHandler(GameObject* root, EventKind kind) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandle(t->gameObject(), kind)) return t->gameObject()->SharedFromThis();
    return nullptr;
}

std::shared_ptr<GameObject> ExecuteEvents::ExecuteHierarchy(GameObject* root, EventKind kind, BaseEventData& data) {
    auto handler = GetEventHandler(root, kind);
    // The event stops at this object and does not travel on to handlers further up, whatever the
    // handler does.
    if (handler && Execute(handler.get(), kind, data)) return handler;
    return nullptr;
}

}  // namespace engine
