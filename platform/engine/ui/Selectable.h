#pragma once
// Base of the interactive widgets (Button, Toggle, InputField, Slider, Scrollbar, Dropdown):
// interactable flag, the visual state the pointer and the selection put it in, the tint
// colours per state, and navigation between widgets with the arrow keys. Tints are state only;
// nothing is drawn. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Graphic;
class RectTransform;
class Selectable;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
    Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
    Color selectedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
    Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    // Targets of the Explicit mode.
    std::weak_ptr<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    Selectable();
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void set_interactable(bool v);
    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Navigation navigation;
    std::weak_ptr<Graphic> targetGraphic;

    SelectionState currentSelectionState() const;
    // The tint of the current state.
    Color currentTint() const;

    // Makes this the event system's selected object (nothing without an event system).
    void Select();

    // The selectable reached from this one by the arrow key `dir`, null when none.
    Selectable* FindSelectable(MoveDirection dir) const;
    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;

    const char* TypeName() const override { return "Selectable"; }

    static void Describe(auto& d) {
        d.Class("engine.Selectable", "Base of the interactive widgets: interactable flag, state and tint",
                BaseClass<Behaviour>);
        d.Enumeration("Transition", "how the widget shows its state",
                      Values<Transition>{{"None", Transition::None},
                                         {"ColorTint", Transition::ColorTint},
                                         {"SpriteSwap", Transition::SpriteSwap},
                                         {"Animation", Transition::Animation}});
        d.Enumeration("SelectionState", "the state the pointer and the selection put the widget in",
                      Values<SelectionState>{{"Normal", SelectionState::Normal},
                                             {"Highlighted", SelectionState::Highlighted},
                                             {"Pressed", SelectionState::Pressed},
                                             {"Selected", SelectionState::Selected},
                                             {"Disabled", SelectionState::Disabled}});
        d.Configured("interactable", "the widget accepts input", &Selectable::interactable, &Selectable::set_interactable);
        d.Configured("transition", "how the widget shows its state", &Selectable::transition);
        d.Configured(
            "targetGraphic", "the graphic tinted by the state",
            [](const Selectable& s) { return s.targetGraphic.lock(); },
            [](Selectable& s, std::shared_ptr<Graphic> g) { s.targetGraphic = g; });
        d.ReadOnly("currentSelectionState", "the state the widget is in", &Selectable::currentSelectionState);
        d.ReadOnly("currentTint", "the tint of the current state", &Selectable::currentTint);
        d.Method("IsInteractable", "its own flag and every canvas group above allow input", &Selectable::IsInteractable);
        d.Method("Select", "makes this the event system's selected object", &Selectable::Select);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    bool hasSelection() const { return hasSelection_; }

private:
    Selectable* FindAutomatic(MoveDirection dir) const;
    void Unregister();

    bool interactable_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
