/*
 * Turns polled input into calls on UI handlers, one frame at a time. Process serves the selected
 * object first, then does one raycast whose result all three button records share, runs press,
 * release and drag for each button, and ends with scrolling. Hover is tracked on the left button's
 * record alone. The records outlive the frame: a press stores the objects that later drags and the
 * release will address. Handlers may change the selection or the hierarchy midway, so targets are
 * kept as shared pointers and looked up again where a change matters.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/ExecuteEvents.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRaycaster.h"

namespace engine {

namespace {

// Holds systems in the order they were enabled, without owning them, so OnDisable and the
// destructor must both remove their entry. With A then B enabled, A is current; disabling A makes
// B current, and enabling A again puts it behind B.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

std::shared_ptr<GameObject> Shared(GameObject* object) { return object ? object->SharedFromThis() : nullptr; }

// Walks up from a and, for each ancestor, scans the whole chain of b, so the first match is the
// nearest shared one. An object counts as its own ancestor: for a parent and its child the result
// is the parent. Separate trees give null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

// A rectangle at (100, 50) sized 80 by 20 gives (140, 60); an object without a RectTransform gives
// a default vector.
Vector2 CenterOf(GameObject* object) {
    auto rt = object->GetComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = EnabledSystems();
    return systems.empty() ? nullptr : systems.front();
}

// Freed without a disable notice (its owner dropped outright): never left as current().
EventSystem::~EventSystem() { std::erase(EnabledSystems(), this); }

void EventSystem::OnEnable() {
    auto& systems = EnabledSystems();
    // The search keeps a repeated enable from listing the system twice.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
}

void EventSystem::OnDisable() {
    // Exit and deselect handlers run from these two calls, while the system is still listed, so it
    // leaves the list last.
    ClearPointers();
    SetSelectedGameObject(nullptr);
    std::erase(EnabledSystems(), this);
}

void EventSystem::Update() { Process(); }

std::shared_ptr<GameObject> EventSystem::currentSelectedGameObject() const {
    // A selected object that has died reads as null, although selected_ holds it until the next
    // selection change.
    return IsAlive(selected_) ? selected_ : nullptr;
}

void EventSystem::SetSelectedGameObject(const std::shared_ptr<GameObject>& object) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (object ? object->name() : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    // Selecting a dead object amounts to clearing the selection.
    std::shared_ptr<GameObject> next = IsAlive(object) ? object : nullptr;
    if (next == selected_) return;
    selecting_ = true;
    BaseEventData data;
    data.selectedObject = next;
    // The move empties selected_, so a Deselect handler that asks for the current selection gets
    // null, while a Select handler already gets the new object.
    std::shared_ptr<GameObject> previous = std::move(selected_);
    ExecuteEvents::Execute(previous.get(), EventKind::Deselect, data);
    selected_ = next;
    ExecuteEvents::Execute(next.get(), EventKind::Select, data);
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const { return IsAlive(over_); }

const PointerEventData& EventSystem::pointerData(InputButton button) const {
    return pointers_[static_cast<size_t>(button)];
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    return UIRaycaster::RaycastAll(screenPosition);
}

bool EventSystem::Execute(GameObject* target, EventKind kind, BaseEventData& data) {
    return ExecuteEvents::Execute(target, kind, data);
}

GameObject* EventSystem::Raycast(Vector2 position) {
    auto hits = UIRaycaster::RaycastAll(position);
    // The first hit is taken as the target. Keeping it in over_ holds the object alive behind the
    // raw pointer that Process passes around.
    over_ = hits.empty() ? nullptr : hits.front().gameObject;
    return over_.get();
}

void EventSystem::Process() {
    ProcessSelected();
    Vector2 position = Input::mousePosition().xy();
    // The first frame after enabling has no earlier position to compare with, so it reports no
    // movement instead of a jump.
    Vector2 delta = hasLastPosition_ ? position - lastPosition_ : Vector2();
    lastPosition_ = position;
    hasLastPosition_ = true;
    GameObject* over = Raycast(position);
    // All records are filled before any pointer handler runs, so a handler reading another
    // button's data finds this frame's position there.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        PointerEventData& data = pointers_[i];
        data.Reset();
        data.button = static_cast<InputButton>(i);
        data.position = position;
        data.delta = delta;
        data.currentRaycast = over_;
    }
    for (size_t i = 0; i < pointers_.size(); ++i) {
        int button = static_cast<int>(i);
        // The array index doubles as the mouse button number and the InputButton value, so the
        // three numberings must agree.
        ProcessPress(pointers_[i], Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), over);
        // Done once per frame, after the left press and before the left drag; running it for each
        // button would repeat the enter and exit events.
        if (i == 0) HandleEnterExit(pointers_[0], over);
        ProcessDrag(pointers_[i]);
    }
    ProcessScroll(over);
}

// Both flags can be set in one frame; pressing first lets such a quick tap still produce a full
// click.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, GameObject* over) {
    if (pressed) Press(data, over);
    if (released) Release(data, over);
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    // The movement that brought the pointer here is not part of the press.
    data.delta = Vector2();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    // Pressing elsewhere than the selected object drops the selection.
    if (ExecuteEvents::GetEventHandler(over, EventKind::Select) != currentSelectedGameObject())
        SetSelectedGameObject(nullptr);
    auto pressedObject = ExecuteEvents::ExecuteHierarchy(over, EventKind::PointerDown, data);
    // An object that handles clicks but not presses still becomes the pressed object, otherwise
    // its click could not be recognised on release.
    if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler(over, EventKind::PointerClick);
    double now = Time::unscaledTime();
    // Time is measured from press to press. With the limit at 0.3, presses on one object at 1.0
    // and 1.2 seconds count 1 and 2; a third at 1.6 comes 0.4 later and counts 1 again.
    if (pressedObject && pressedObject == data.lastPress && now - data.clickTime < doubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressedObject;
    data.rawPointerPress = Shared(over);
    // Looked up separately from the press, so a button inside a scrolling list can be pressed
    // while the list is what gets dragged.
    data.pointerDrag = ExecuteEvents::GetEventHandler(over, EventKind::Drag);
    if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), EventKind::InitializePotentialDrag, data);
}

void EventSystem::Release(PointerEventData& data, GameObject* over) {
    // The release goes to the object that was pressed, even when the pointer has since left it.
    ExecuteEvents::Execute(data.pointerPress.get(), EventKind::PointerUp, data);
    auto clickHandler = ExecuteEvents::GetEventHandler(over, EventKind::PointerClick);
    // The click handler is looked up afresh under the pointer, so sliding off before releasing
    // gives no click. Click and drop exclude each other, and click is tested first.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(data.pointerPress.get(), EventKind::PointerClick, data);
    else if (data.pointerDrag && data.dragging)
        ExecuteEvents::ExecuteHierarchy(over, EventKind::Drop, data);
    data.eligibleForClick = false;
    // A press that a drag took over has no pointerPress left, so lastPress keeps its earlier
    // value.
    if (data.pointerPress) data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // Runs before the drag fields are cleared, so the handler still sees dragging set and
    // pointerDrag filled.
    if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.get(), EventKind::EndDrag, data);
    data.dragging = false;
    data.pointerDrag = nullptr;
}

bool EventSystem::ShouldStartDrag(const PointerEventData& data) const {
    if (!data.useDragThreshold) return true;
    float threshold = static_cast<float>(pixelDragThreshold);
    // Distance is taken from the press point, not from the last frame, and compared squared to
    // avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and starts the drag; (6, 7)
    // gives 85 and does not.
    return (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    // BeginDrag sees dragging still false, and the first Drag follows in the same frame.
    if (!data.dragging && ShouldStartDrag(data)) {
        ExecuteEvents::Execute(data.pointerDrag.get(), EventKind::BeginDrag, data);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag takes over from the press: the pressed object is released without a click.
    if (data.pointerPress != data.pointerDrag) {
        // Clearing pointerPress below makes this happen once: on later frames, and at the release,
        // the target is null and Execute does nothing.
        ExecuteEvents::Execute(data.pointerPress.get(), EventKind::PointerUp, data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.get(), EventKind::Drag, data);
}

// Sends events just for the part of the hierarchy that changed. With A and B under one panel,
// moving from A to B exits A and enters B, while the panel hears nothing; moving from the panel
// onto A only enters A.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* over) {
    if (!over || !data.pointerEnter) {
        // The list is taken out of the record first, so handlers that touch it cannot disturb this
        // loop.
        auto hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const auto& h : hovered) ExecuteEvents::Execute(h.get(), EventKind::PointerExit, data);
        if (!over) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == over) return;
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), over);
    if (data.pointerEnter) {
        for (Transform* t = data.pointerEnter->transform(); t; t = t->parent()) {
            // The shared ancestor is still hovered, so the exits stop below it; without one they
            // run up to the top of the tree.
            if (commonRoot && t == commonRoot->transform()) break;
            GameObject* object = t->gameObject();
            ExecuteEvents::Execute(object, EventKind::PointerExit, data);
            std::erase_if(data.hovered, [object](const auto& h) { return h.get() == object; });
        }
    }
    data.pointerEnter = Shared(over);
    for (Transform* t = over->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), EventKind::PointerEnter, data);
        // Objects without an enter handler are listed too, so their exit handlers are still
        // reached when the pointer leaves the UI.
        data.hovered.push_back(Shared(t->gameObject()));
    }
}

void EventSystem::ProcessScroll(GameObject* over) {
    if (pendingScroll_.sqrMagnitude() == 0) return;
    PointerEventData& data = pointers_[0];
    data.scrollDelta = pendingScroll_;
    // Emptied before the handlers run, so a scroll injected by one of them waits for the next
    // frame. Scrolling with nothing under the pointer is dropped.
    pendingScroll_ = Vector2();
    auto handler = ExecuteEvents::GetEventHandler(over, EventKind::Scroll);
    ExecuteEvents::ExecuteHierarchy(handler.get(), EventKind::Scroll, data);
    data.scrollDelta = Vector2();
}

void EventSystem::ProcessSelected() {
    // This local reference keeps the object alive through the handlers below. Submit and Cancel go
    // to it even if an earlier handler changed the selection.
    auto selected = currentSelectedGameObject();
    if (!selected) return;
    BaseEventData data;
    data.selectedObject = selected;
    ExecuteEvents::Execute(selected.get(), EventKind::UpdateSelected, data);
    if (!sendNavigationEvents) return;
    if (Input::GetKeyDown(KeyCode::Return)) ExecuteEvents::Execute(selected.get(), EventKind::Submit, data);
    if (Input::GetKeyDown(KeyCode::Escape)) ExecuteEvents::Execute(selected.get(), EventKind::Cancel, data);
    struct Arrow {
        KeyCode key;
        MoveDirection dir;
        Vector2 vector;
    };
    static constexpr Arrow arrows[] = {{KeyCode::LeftArrow, MoveDirection::Left, {-1, 0}},
                                       {KeyCode::RightArrow, MoveDirection::Right, {1, 0}},
                                       {KeyCode::UpArrow, MoveDirection::Up, {0, 1}},
                                       {KeyCode::DownArrow, MoveDirection::Down, {0, -1}}};
    // One move is sent per frame and table order decides: Left and Up pressed together give Left.
    // The target is read again here, so a selection changed by Submit is respected.
    for (const Arrow& arrow : arrows) {
        if (!Input::GetKeyDown(arrow.key)) continue;
        auto target = currentSelectedGameObject();
        AxisEventData axis;
        axis.selectedObject = target;
        axis.moveDir = arrow.dir;
        axis.moveVector = arrow.vector;
        ExecuteEvents::Execute(target.get(), EventKind::Move, axis);
        break;
    }
}

void EventSystem::ClearPointers() {
    // Must come before the records are reset, because the list of hovered objects to notify lives
    // in the first one.
    HandleEnterExit(pointers_[0], nullptr);
    for (auto& data : pointers_) data = PointerEventData();
    over_ = nullptr;
    hasLastPosition_ = false;
}

bool EventSystem::SimulateClick(GameObject* object) {
    if (!IsAlive(object) || !object->activeInHierarchy()) return false;
    // A private record leaves the real pointer state untouched, and the click works even with no
    // event system enabled; the selection step is then skipped.
    PointerEventData data;
    data.position = data.pressPosition = CenterOf(object);
    data.clickCount = 1;
    data.clickTime = Time::unscaledTime();
    data.eligibleForClick = true;
    data.currentRaycast = data.rawPointerPress = object->SharedFromThis();
    if (EventSystem* system = current()) {
        data.selectedObject = system->currentSelectedGameObject();
        if (ExecuteEvents::GetEventHandler(object, EventKind::Select) != system->currentSelectedGameObject())
            system->SetSelectedGameObject(nullptr);
    }
    auto pressed = ExecuteEvents::ExecuteHierarchy(object, EventKind::PointerDown, data);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(object, EventKind::PointerClick);
    if (!pressed) return false;
    data.pointerPress = pressed;
    ExecuteEvents::Execute(pressed.get(), EventKind::PointerUp, data);
    // Looked up again because the down and up handlers may have disabled or hidden the target, in
    // which case no click is sent.
    if (ExecuteEvents::GetEventHandler(object, EventKind::PointerClick) != pressed) return false;
    return ExecuteEvents::Execute(pressed.get(), EventKind::PointerClick, data);
}

bool EventSystem::SimulateDrag(GameObject* object, Vector2 from, Vector2 to, int steps) {
    auto dragged = ExecuteEvents::GetEventHandler(object, EventKind::Drag);
    // A null object also ends here, so it is not dereferenced below.
    if (!dragged) return false;
    PointerEventData data;
    data.position = data.pressPosition = from;
    data.pointerDrag = dragged;
    data.currentRaycast = object->SharedFromThis();
    ExecuteEvents::Execute(dragged.get(), EventKind::InitializePotentialDrag, data);
    ExecuteEvents::Execute(dragged.get(), EventKind::BeginDrag, data);
    data.dragging = true;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        Vector2 previous = data.position;
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // Computed from the start point, not added up, so rounding errors do not pile up. From (0,
        // 0) to (100, 0) in 4 steps the positions are 25, 50, 75 and 100, with a delta of 25 each
        // time.
        data.position = from + (to - from) * t;
        data.delta = data.position - previous;
        ExecuteEvents::Execute(dragged.get(), EventKind::Drag, data);
    }
    ExecuteEvents::Execute(dragged.get(), EventKind::EndDrag, data);
    data.dragging = false;
    return true;
}

}  // namespace engine
