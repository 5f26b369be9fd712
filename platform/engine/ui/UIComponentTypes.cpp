/*
 * Fills the ComponentRegistry with a fixed list of UI, event and contact component types, one
 * template call per class. Each call names a concrete class, which is why the headers of the
 * listed classes are included here. Nothing is kept in this unit: the registry holds the result,
 * and loading prefabs or copying objects relies on it afterwards.
 */
#include "platform/engine/ui/UIComponentTypes.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/PolygonCollider2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/Collider2D.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/SkeletalGraphic.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine {

// Each type's fields, events and methods come from its class's Describe.
void RegisterUIComponentTypes() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<CanvasRenderer>();
    // Graphic, the class the raycaster casts components to, has no line of its own in this list.
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RawImage>();
    ComponentRegistry::Register<SkeletalGraphic>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    // The group describes only allowSwitchOff as a configured field, not its toggles, so a prefab
    // joins the two from the toggle's side, through the toggle's group path.
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<InputField>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<Scrollbar>();
    ComponentRegistry::Register<Dropdown>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<EventSystem>();
    ComponentRegistry::Register<EventTrigger>();
    ComponentRegistry::Register<Collider>();
    ComponentRegistry::Register<Collider2D>();
    // Declared in platform/engine rather than in ui, but registered here with the other contact
    // types.
    ComponentRegistry::Register<PolygonCollider2D>();
}

}  // namespace engine
