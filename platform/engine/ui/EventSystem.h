#pragma once
// Turns the injected pointer and keys (engine::Input) into UI events, once per frame in its
// Update: pointer enter/exit along the hierarchy, down/up/click for the left, right and middle
// buttons (a click needs press and release on the same handler), potential drag, begin/drag/
// end past pixelDragThreshold, drop on the object under a released drag, scroll (injected with
// InjectScroll), and for the selected object update-selected every frame, submit (Return),
// cancel (Escape) and move (arrow keys). It also owns the selection. The first enabled
// EventSystem is current(). Direct calls (Execute, SimulateClick, SimulateDrag) let tests and
// scripts raise events without a pointer. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RaycastResult.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    // The first enabled event system, null when none.
    static EventSystem* current();

    ~EventSystem() override;

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;
    // Two presses on one object within this many seconds count as a double click.
    double doubleClickTime = 0.3;

    std::shared_ptr<GameObject> currentSelectedGameObject() const;
    // Deselects the old object and selects the new one (null clears). A call from inside a
    // select or deselect handler is refused with an error log.
    void SetSelectedGameObject(const std::shared_ptr<GameObject>& object);
    bool alreadySelecting() const { return selecting_; }

    // True when the pointer was over a UI element at the last processed frame.
    bool IsPointerOverGameObject() const;
    // The left button's pointer state (as of the last processed frame).
    const PointerEventData& pointerData(InputButton button = InputButton::Left) const;
    // A scroll-wheel movement delivered to the object under the pointer at the next frame.
    void InjectScroll(Vector2 delta) { pendingScroll_ += delta; }

    // One pass over the input; Update calls it every frame.
    void Process();

    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // ExecuteEvents::Execute; see there.
    static bool Execute(GameObject* target, EventKind kind, BaseEventData& data);
    // A left press and release on the object (its handlers, or its first ancestor's, as the
    // pointer would reach them) at the centre of its rectangle. True when a click handler ran.
    static bool SimulateClick(GameObject* object);
    // A left-button drag of the object's drag handler from `from` to `to` in `steps` moves:
    // potential drag, begin, drag per step, end. False when nothing handles drags.
    static bool SimulateDrag(GameObject* object, Vector2 from, Vector2 to, int steps = 1);

    const char* TypeName() const override { return "EventSystem"; }

    static void Describe(auto& d) {
        d.Class("engine.EventSystem", "Turns pointer and key input into UI events and keeps the selection",
                BaseClass<Behaviour>);
        d.Configured("pixelDragThreshold", "pointer travel in pixels before a press becomes a drag",
                     &EventSystem::pixelDragThreshold);
        d.Configured("sendNavigationEvents", "arrow keys, submit and cancel reach the selection",
                     &EventSystem::sendNavigationEvents);
        d.Configured("doubleClickTime", "seconds within which two presses count as a double click",
                     &EventSystem::doubleClickTime);
        d.StaticReadOnly("current", "the first enabled event system, null when none", &EventSystem::current);
        d.StaticFunction("SimulateClick", "a left click on the object's centre; true when a click handler ran",
                         &EventSystem::SimulateClick);
        d.StaticFunction("SimulateDrag", "a left-button drag from one point to another in steps",
                         [](GameObject* go, Vector2 from, Vector2 to, int steps) {
                             return EventSystem::SimulateDrag(go, from, to, steps);
                         });
        d.Method("SetSelectedGameObject", "selects the object, deselecting the old one (null clears)",
                 &EventSystem::SetSelectedGameObject);
        d.ReadOnly("currentSelectedGameObject", "the selected object", &EventSystem::currentSelectedGameObject);
        d.Method("IsPointerOverGameObject", "the pointer was over a UI element at the last frame",
                 &EventSystem::IsPointerOverGameObject);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    GameObject* Raycast(Vector2 position);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, GameObject* over);
    void Press(PointerEventData& data, GameObject* over);
    void Release(PointerEventData& data, GameObject* over);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* over);
    void ProcessScroll(GameObject* over);
    void ProcessSelected();
    void ClearPointers();
    bool ShouldStartDrag(const PointerEventData& data) const;

    std::shared_ptr<GameObject> selected_;
    bool selecting_ = false;
    std::array<PointerEventData, 3> pointers_;
    std::shared_ptr<GameObject> over_;
    Vector2 lastPosition_;
    bool hasLastPosition_ = false;
    Vector2 pendingScroll_;
};

}  // namespace engine
