// Lua bindings of the engine's UI widget models, event data and contacts. Widget events are
// objects with AddListener(f), RemoveListener(f), RemoveAllListeners() and Invoke(...), as in
// `button.onClick:AddListener(function() ... end)`.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/ContactEvents.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/lua/Binder.h"
#include "scripting/BindingRegistry.h"

namespace GameLogic {

namespace {

using engine::Vector2;

// A widget's event member as an object kept alive by its widget.
template <class W, class E>
auto EventMember(E W::*member) {
    // The aliasing shared_ptr shares the widget's reference count but points at the member. A
    // script that stores button.onClick therefore keeps the whole Button alive, and listeners it
    // adds land on the button's own event, not on a copy. self is dereferenced without a check, so
    // it must not be null.
    return [member](std::shared_ptr<W> self) { return std::shared_ptr<E>(self, &((*self).*member)); };
}

// Instantiated once per event signature. E has to offer the four members bound here, and name
// becomes the script-side class name.
template <class E>
void BindEvent(lua::Binder& b, const std::string& name) {
    // The two lambdas pin the argument to CallablePtr. AddListener also accepts C++ lambdas, as
    // LuaBehaviour uses it, so scripts need one fixed signature. Whatever the C++ call returns is
    // passed on to the script.
    b.BeginClass<E>(name)
        .AddMethod("AddListener", [](E& e, engine::CallablePtr f) { return e.AddListener(std::move(f)); })
        .AddMethod("RemoveListener", [](E& e, engine::CallablePtr f) { return e.RemoveListener(f); })
        .AddMethod("RemoveAllListeners", &E::RemoveAllListeners)
        .AddProperty("listenerCount", &E::listenerCount)
        .EndClass();
}

// EventTriggerListener hands scripts copies of these types, so a field set or a Use() call made in
// one of its callbacks changes the copy and not the engine's record.
void BindEventData(lua::Binder& b) {
    using engine::AxisEventData;
    using engine::BaseEventData;
    using engine::PointerEventData;
    // Bound ahead of the two classes below, which name it as their base. used has a getter only; a
    // script changes it through Use().
    b.BeginClass<BaseEventData>("BaseEventData")
        .AddField("selectedObject", &BaseEventData::selectedObject)
        .AddMethod("Use", &BaseEventData::Use)
        .AddProperty("used", &BaseEventData::used)
        .EndClass();
    // selectedObject, Use and used come from the base class, so only the pointer's own fields are
    // listed.
    b.BeginClass<PointerEventData, BaseEventData>("PointerEventData")
        .AddField("pointerId", &PointerEventData::pointerId)
        .AddField("position", &PointerEventData::position)
        .AddField("delta", &PointerEventData::delta)
        .AddField("pressPosition", &PointerEventData::pressPosition)
        .AddField("scrollDelta", &PointerEventData::scrollDelta)
        .AddField("clickCount", &PointerEventData::clickCount)
        .AddField("dragging", &PointerEventData::dragging)
        .AddField("pointerEnter", &PointerEventData::pointerEnter)
        .AddField("pointerPress", &PointerEventData::pointerPress)
        .AddField("pointerDrag", &PointerEventData::pointerDrag)
        .EndClass();
    // This is the type the onMove callback of EventTriggerListener receives as its second
    // argument.
    b.BeginClass<AxisEventData, BaseEventData>("AxisEventData")
        .AddField("moveDir", &AxisEventData::moveDir)
        .AddField("moveVector", &AxisEventData::moveVector)
        .EndClass();
}

// Order matters when adding a widget: a base is bound before the classes that name it, so Graphic
// precedes Text and Image, and Selectable precedes Button, Toggle, Slider and InputField.
void BindWidgets(lua::Binder& b) {
    using namespace engine;
    // Each Event<...> instantiation is a separate C++ type, so each needs its own script class
    // before a widget property can hand it out. This one passes no arguments to its listeners.
    BindEvent<Event<>>(b, "UnityEvent");
    // Listeners get one bool; LuaBehaviour::AddToggle relies on the same signature.
    BindEvent<Event<bool>>(b, "ToggleEvent");
    BindEvent<Event<float>>(b, "SliderEvent");
    // Serves both onValueChanged and onEndEdit of InputField, whose listeners take the text as
    // their single argument.
    BindEvent<Event<const std::string&>>(b, "InputFieldEvent");
    // Every property here has a setter, so an assignment such as rect.pivot = v runs set_pivot
    // instead of writing a member directly.
    b.BeginClass<RectTransform, Component>("RectTransform")
        .AddProperty("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
        .AddProperty("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
        .AddProperty("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
        .AddProperty("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
        .AddProperty("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
        .EndClass();
    // These are plain data members, with no setter to run on a change.
    b.BeginClass<Graphic, Behaviour>("Graphic")
        .AddField("color", &Graphic::color)
        .AddField("raycastTarget", &Graphic::raycastTarget)
        .EndClass();
    b.BeginClass<Text, Graphic>("Text")
        .AddField("text", &Text::text)
        .AddField("fontSize", &Text::fontSize)
        .AddField("supportRichText", &Text::supportRichText)
        .EndClass();
    // fillAmount goes through accessors, unlike the two plain fields above it, so keep it a
    // property to have set_fillAmount run.
    b.BeginClass<Image, Graphic>("Image")
        .AddField("sprite", &Image::sprite)
        .AddField("preserveAspect", &Image::preserveAspect)
        .AddProperty("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
        .EndClass();
    // interactable can be read and assigned, while IsInteractable is a separate query that is
    // called as a method.
    b.BeginClass<Selectable, Behaviour>("Selectable")
        .AddProperty("interactable", &Selectable::interactable, &Selectable::set_interactable)
        .AddMethod("IsInteractable", &Selectable::IsInteractable)
        .AddMethod("Select", &Selectable::Select)
        .EndClass();
    // onClick has a getter only: scripts add listeners to the event but cannot replace the event
    // object. The same holds for the events of the widgets below.
    b.BeginClass<Button, Selectable>("Button")
        .AddProperty("onClick", EventMember(&Button::onClick))
        .AddMethod("Press", &Button::Press)
        .EndClass();
    b.BeginClass<Toggle, Selectable>("Toggle")
        .AddProperty("onValueChanged", EventMember(&Toggle::onValueChanged))
        .AddProperty("isOn", &Toggle::isOn, &Toggle::set_isOn)
        .AddMethod("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .EndClass();
    b.BeginClass<Slider, Selectable>("Slider")
        .AddProperty("onValueChanged", EventMember(&Slider::onValueChanged))
        .AddProperty("value", &Slider::value, &Slider::set_value)
        .AddProperty("minValue", &Slider::minValue, &Slider::set_minValue)
        .AddProperty("maxValue", &Slider::maxValue, &Slider::set_maxValue)
        .AddProperty("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue)
        .EndClass();
    // text is wrapped in lambdas to give the binder plain types: the getter's deduced return type
    // drops any reference, so it yields a value, and the setter takes a string_view.
    b.BeginClass<InputField, Selectable>("InputField")
        .AddProperty("onValueChanged", EventMember(&InputField::onValueChanged))
        .AddProperty("onEndEdit", EventMember(&InputField::onEndEdit))
        .AddProperty("text", [](const InputField& f) { return f.text(); },
                     [](InputField& f, std::string_view t) { f.set_text(t); })
        .AddMethod("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .AddProperty("isFocused", &InputField::isFocused)
        .AddMethod("ActivateInputField", &InputField::ActivateInputField)
        .AddMethod("DeactivateInputField", &InputField::DeactivateInputField)
        .EndClass();
    // Its base is Component, not Behaviour, and enabled is bound here as the collider's own field.
    b.BeginClass<Collider, Component>("Collider")
        .AddField("enabled", &Collider::enabled)
        .AddField("isTrigger", &Collider::isTrigger)
        .EndClass();
    // current is static and has no setter, so scripts read it from the class itself, without an
    // instance.
    b.BeginClass<EventSystem, Behaviour>("EventSystem")
        .AddStaticProperty("current", &EventSystem::current)
        .AddStaticFunction("SimulateClick", &EventSystem::SimulateClick)
        .AddStaticFunction("SimulateDrag", [](GameObject* go, Vector2 from, Vector2 to, int steps) {
            // The lambda fixes the script signature at four arguments, steps included, and returns
            // the C++ result.
            return EventSystem::SimulateDrag(go, from, to, steps);
        })
        .AddMethod("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .AddProperty("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .EndClass();
    // Only static functions are bound, so scripts raise contacts through the class and need no
    // instance.
    b.BeginClass<ContactEvents>("ContactEvents")
        .AddStaticFunction("RaiseTriggerEnter", &ContactEvents::RaiseTriggerEnter)
        .AddStaticFunction("RaiseTriggerExit", &ContactEvents::RaiseTriggerExit)
        .AddStaticFunction("RaiseTriggerStay", &ContactEvents::RaiseTriggerStay)
        .AddStaticFunction("RaiseCollisionEnter", [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
            // The by-value shared_ptr parameters keep both colliders alive until the call returns,
            // even if a callback destroys one of them. The exit and stay variants work the same
            // way.
            return ContactEvents::RaiseCollisionEnter(a, o);
        })
        .AddStaticFunction("RaiseCollisionExit", [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
            return ContactEvents::RaiseCollisionExit(a, o);
        })
        .AddStaticFunction("RaiseCollisionStay", [](std::shared_ptr<Collider> a, std::shared_ptr<Collider> o) {
            return ContactEvents::RaiseCollisionStay(a, o);
        })
        .EndClass();
}

}  // namespace

// Opens one namespace around both groups, so scripts reach the classes as engine.Button,
// engine.PointerEventData and so on. A new class belongs in one of the two helpers to land in that
// namespace.
void RegisterEngineUiBindings(lua::State& state) {
    lua::Binder binder(state);
    binder.BeginNamespace("engine");
    BindEventData(binder);
    BindWidgets(binder);
    binder.EndNamespace();
}

}  // namespace GameLogic
