/*
 * Tracks which widgets are enabled, what visual state each is in, and where an arrow key leads
 * from one to the next. Enabling a widget enters it in a shared registry, and automatic navigation
 * searches that registry. Pointer and selection handlers only set flags; currentSelectionState
 * derives the state from them on request, and currentTint maps it to a colour. Selection itself
 * goes through the EventSystem, with hasSelection_ changed by OnSelect, OnDeselect and OnDisable.
 */
#include "platform/engine/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

// Holds raw pointers that own nothing, so a widget has to be erased before its memory goes;
// OnDisable and the destructor both do that.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> registry;
    return registry;
}

Vector2 Center(const Selectable& s) {
    RectTransform* rt = s.gameObject() ? s.gameObject()->GetComponent<RectTransform>().get() : nullptr;
    if (!rt) return {};
    Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Up is +y, matching the screen rectangles that Center measures. None gives a zero vector, which
// FindAutomatic takes as no direction.
Vector2 DirectionVector(MoveDirection dir) {
    switch (dir) {
        case MoveDirection::Left: return {-1, 0};
        case MoveDirection::Right: return {1, 0};
        case MoveDirection::Up: return {0, 1};
        case MoveDirection::Down: return {0, -1};
        case MoveDirection::None: break;
    }
    return {};
}

}  // namespace

Selectable::Selectable() = default;

Selectable::~Selectable() { Unregister(); }

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Unregister() { std::erase(Registry(), this); }

void Selectable::Awake() { RectTransform::Ensure(gameObject()); }

void Selectable::OnEnable() {
    // The search keeps a widget from being listed twice if it is enabled again while still
    // registered.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Selectable::OnDisable() {
    Unregister();
    // Clears the flags so that a widget disabled in mid-press does not come back looking pressed.
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
}

void Selectable::set_interactable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // A widget that stops being interactable drops the selection, as the engine does.
    if (!v) {
        EventSystem* system = EventSystem::current();
        // Only the object that holds the selection clears it; disabling another widget leaves the
        // selection alone.
        if (system && gameObject() && system->currentSelectedGameObject().get() == gameObject())
            system->SetSelectedGameObject(nullptr);
    }
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

// The order of the tests is the priority: a selected widget under the pointer reports Selected,
// and Pressed while held down. The flags survive a spell of being Disabled and show again
// afterwards.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    switch (currentSelectionState()) {
        case SelectionState::Normal: return colors.normalColor;
        case SelectionState::Highlighted: return colors.highlightedColor;
        case SelectionState::Pressed: return colors.pressedColor;
        case SelectionState::Selected: return colors.selectedColor;
        case SelectionState::Disabled: return colors.disabledColor;
    }
    return colors.normalColor;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    if (!system || !gameObject()) return;
    system->SetSelectedGameObject(gameObject()->SharedFromThis());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    // Navigation mode None also keeps a press from selecting the widget. The pressed flag below is
    // set regardless, as a widget that is not interactable reports Disabled first.
    if (IsInteractable() && navigation.mode != NavigationMode::None) Select();
    isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }

void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }

void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::OnMove(AxisEventData& data) {
    Selectable* next = FindSelectable(data.moveDir);
    // Explicit targets do not come from the registry, so they may be inactive and are checked
    // here. The event is marked used only when the selection moves on.
    if (next && next->IsActive() && next->IsInteractable()) {
        data.Use();
        next->Select();
    }
}

Selectable* Selectable::FindSelectable(MoveDirection dir) const {
    switch (navigation.mode) {
        case NavigationMode::None: return nullptr;
        case NavigationMode::Explicit: {
            const std::weak_ptr<Selectable>* target = nullptr;
            switch (dir) {
                case MoveDirection::Up: target = &navigation.selectOnUp; break;
                case MoveDirection::Down: target = &navigation.selectOnDown; break;
                case MoveDirection::Left: target = &navigation.selectOnLeft; break;
                case MoveDirection::Right: target = &navigation.selectOnRight; break;
                // No target was chosen for None, so it has to return before the lock below
                // dereferences the pointer.
                case MoveDirection::None: return nullptr;
            }
            auto locked = target->lock();
            return IsAlive(locked) ? locked.get() : nullptr;
        }
        case NavigationMode::Horizontal:
            // Only the cross-axis keys are refused here; None passes through and ends in
            // FindAutomatic's zero-axis test.
            if (dir == MoveDirection::Up || dir == MoveDirection::Down) return nullptr;
            break;
        case NavigationMode::Vertical:
            if (dir == MoveDirection::Left || dir == MoveDirection::Right) return nullptr;
            break;
        case NavigationMode::Automatic: break;
    }
    return FindAutomatic(dir);
}

// Scores candidates by how far along the direction they lie over their squared distance,
// so a near widget straight ahead beats a far or sideways one.
Selectable* Selectable::FindAutomatic(MoveDirection dir) const {
    Vector2 axis = DirectionVector(dir);
    if (axis.sqrMagnitude() == 0) return nullptr;
    Vector2 from = Center(*this);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* candidate : Registry()) {
        if (candidate == this || !candidate->IsInteractable() || candidate->navigation.mode == NavigationMode::None)
            continue;
        Vector2 offset = Center(*candidate) - from;
        float along = offset.x * axis.x + offset.y * axis.y;
        // Drops widgets behind, exactly sideways or at the same centre, which also keeps the
        // division below from having a zero distance.
        if (along <= 0) continue;
        // A widget 100 straight ahead scores 100/10000 = 0.01. One 200 ahead, or 100 ahead and 100
        // to the side, scores 0.005 and loses.
        float score = along / offset.sqrMagnitude();
        // The strict comparison lets the widget enabled earlier win a tie.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

}  // namespace engine
