/*
 * Describes the UI and contact types to the ComponentRegistry by name, with a setter and nearly
 * always a getter for a configurable field. A setter turns a Value into the member and returns
 * whether the value had the accepted form; a getter turns the member back into a form its setter
 * accepts, so a component can be copied field by field. Shared readers and writers come first,
 * then one function for each family of types, and RegisterUIComponentTypes runs them all. Values
 * that listeners watch are set through the WithoutNotify calls.
 */
#include "platform/engine/ui/UIComponentTypes.h"

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/Collider2D.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/SkeletalGraphic.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine {

namespace {

// Takes exactly two numbers: [10, 20] becomes (10, 20), while [10], [10, 20, 30] and a pair
// holding a string are refused. The size is tested before the elements are read, and out is
// written only once the whole value has passed, so a refused value leaves the caller's member as
// it was.
bool ReadVector2(const Value& v, Vector2& out) {
    const auto& a = v.AsArray();
    if (!v.IsArray() || a.size() != 2 || !a[0].IsNumber() || !a[1].IsNumber()) return false;
    out = Vector2(static_cast<float>(a[0].AsDouble()), static_cast<float>(a[1].AsDouble()));
    return true;
}

// Mirrors ReadVector2: (10, 20) goes out as [10, 20], which that reader takes back.
Value WriteVector2(Vector2 v) { return Value(ValueArray{Value(v.x), Value(v.y)}); }

// [r, g, b] or [r, g, b, a], channels 0..1.
bool ReadColor(const Value& v, Color& out) {
    const auto& a = v.AsArray();
    if (!v.IsArray() || (a.size() != 3 && a.size() != 4)) return false;
    // The channels are checked before the first is used, so a colour with one bad channel changes
    // nothing.
    for (const auto& c : a)
        if (!c.IsNumber()) return false;
    // Alpha defaults to opaque when left out: [1, 0.5, 0] becomes (1, 0.5, 0, 1), and [1, 0.5, 0,
    // 0.25] keeps its 0.25. The 0..1 range is not enforced here.
    out = Color(static_cast<float>(a[0].AsDouble()), static_cast<float>(a[1].AsDouble()),
                static_cast<float>(a[2].AsDouble()), a.size() == 4 ? static_cast<float>(a[3].AsDouble()) : 1.0f);
    return true;
}

// Writes alpha even when it is 1, so a copied colour does not lean on the default in ReadColor.
Value WriteColor(Color c) { return Value(ValueArray{Value(c.r), Value(c.g), Value(c.b), Value(c.a)}); }

// Has no way to report a mismatch, so the setters that use it test IsNumber themselves.
float AsFloat(const Value& v) { return static_cast<float>(v.AsDouble()); }

// An enumeration field given by its number, accepted within [0, last].
template <class E>
bool ReadEnum(const Value& v, int last, E& out) {
    // last is inclusive: with last 2 the numbers 0, 1 and 2 pass, while -1 and 3 are refused. The
    // range is tested before the cast, as the cast itself would store a number that names no
    // enumerator. When an enumeration grows, the last passed by its field must grow with it, or
    // the new value is refused.
    if (!v.IsInt() || v.AsInt() < 0 || v.AsInt() > last) return false;
    out = static_cast<E>(v.AsInt());
    return true;
}

// Adds the fields the drawable types have in common. T is the concrete component type, so the
// lambdas use its members without a cast and each type gets the same two field names.
template <class T>
void GraphicFields(ComponentRegistry::Builder<T>& b) {
    b.Field("color", [](T& g, const Value& v) { return ReadColor(v, g.color); },
            [](const T& g) { return WriteColor(g.color); });
    b.Field("raycastTarget", [](T& g, const Value& v) { g.raycastTarget = v.AsBool(); return v.IsBool(); },
            [](const T& g) { return Value(g.raycastTarget); });
}

// Shared by the widgets that can be switched off for input. The state goes through
// set_interactable and interactable(), unlike the field of the same name on CanvasGroup, which is
// a plain member.
template <class T>
void SelectableFields(ComponentRegistry::Builder<T>& b) {
    b.Field("interactable", [](T& s, const Value& v) { s.set_interactable(v.AsBool()); return v.IsBool(); },
            [](const T& s) { return Value(s.interactable()); });
}

// Canvas values go through setters, while the flags of Mask and CanvasGroup are plain members;
// alpha is the one CanvasGroup value with a setter.
void RegisterLayout() {
    ComponentRegistry::Register<Canvas>("Canvas")
        .Field("sortingOrder", [](Canvas& c, const Value& v) { c.set_sortingOrder(static_cast<int>(v.AsInt())); return v.IsInt(); },
               [](const Canvas& c) { return Value(c.sortingOrder()); })
        .Field("overrideSorting", [](Canvas& c, const Value& v) { c.set_overrideSorting(v.AsBool()); return v.IsBool(); },
               [](const Canvas& c) { return Value(c.overrideSorting()); })
        .Field("renderMode", [](Canvas& c, const Value& v) {
            // ReadEnum needs a variable to write to, and the mode goes through a setter, so the
            // number lands in a local first. Numbers 0 to 2 pass; for the rest the lambda returns
            // before set_renderMode and the canvas keeps its mode.
            RenderMode m;
            if (!ReadEnum(v, 2, m)) return false;
            c.set_renderMode(m);
            return true;
        }, [](const Canvas& c) { return Value(static_cast<int>(c.renderMode())); });
    ComponentRegistry::Register<Mask>("Mask").Field(
        "showMaskGraphic", [](Mask& m, const Value& v) { m.showMaskGraphic = v.AsBool(); return v.IsBool(); },
        [](const Mask& m) { return Value(m.showMaskGraphic); });
    // UIRaycaster reads blocksRaycasts and ignoreParentGroups while walking the hierarchy, so
    // these two fields decide whether the elements below the group can be hit.
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", [](CanvasGroup& g, const Value& v) { g.set_alpha(AsFloat(v)); return v.IsNumber(); },
               [](const CanvasGroup& g) { return Value(g.alpha()); })
        .Field("interactable", [](CanvasGroup& g, const Value& v) { g.interactable = v.AsBool(); return v.IsBool(); },
               [](const CanvasGroup& g) { return Value(g.interactable); })
        .Field("blocksRaycasts", [](CanvasGroup& g, const Value& v) { g.blocksRaycasts = v.AsBool(); return v.IsBool(); },
               [](const CanvasGroup& g) { return Value(g.blocksRaycasts); })
        .Field("ignoreParentGroups", [](CanvasGroup& g, const Value& v) { g.ignoreParentGroups = v.AsBool(); return v.IsBool(); },
               [](const CanvasGroup& g) { return Value(g.ignoreParentGroups); });
}

// A builder is kept in a variable so that GraphicFields can add the shared fields to it; the
// type's own fields are then chained onto the same builder.
void RegisterGraphics() {
    auto text = ComponentRegistry::Register<Text>("Text");
    GraphicFields(text);
    // The two enumerations are plain members that ReadEnum fills in place: alignment takes 0 to 8
    // and fontStyle 0 to 3. A refused number leaves the old setting.
    text.Field("text", [](Text& t, const Value& v) { t.text = v.AsString(); return v.IsString(); },
               [](const Text& t) { return Value(t.text); })
        .Field("fontSize", [](Text& t, const Value& v) { t.fontSize = static_cast<int>(v.AsInt()); return v.IsInt(); },
               [](const Text& t) { return Value(t.fontSize); })
        .Field("alignment", [](Text& t, const Value& v) { return ReadEnum(v, 8, t.alignment); },
               [](const Text& t) { return Value(static_cast<int>(t.alignment)); })
        .Field("fontStyle", [](Text& t, const Value& v) { return ReadEnum(v, 3, t.fontStyle); },
               [](const Text& t) { return Value(static_cast<int>(t.fontStyle)); })
        .Field("lineSpacing", [](Text& t, const Value& v) { t.lineSpacing = AsFloat(v); return v.IsNumber(); },
               [](const Text& t) { return Value(t.lineSpacing); })
        .Field("supportRichText", [](Text& t, const Value& v) { t.supportRichText = v.AsBool(); return v.IsBool(); },
               [](const Text& t) { return Value(t.supportRichText); });
    auto image = ComponentRegistry::Register<Image>("Image");
    GraphicFields(image);
    // fillAmount goes through its setter, while type and fillMethod are written in place, taking 0
    // to 3 and 0 to 4.
    image.Field("fillAmount", [](Image& i, const Value& v) { i.set_fillAmount(AsFloat(v)); return v.IsNumber(); },
                [](const Image& i) { return Value(i.fillAmount()); })
        .Field("type", [](Image& i, const Value& v) { return ReadEnum(v, 3, i.type); },
               [](const Image& i) { return Value(static_cast<int>(i.type)); })
        .Field("fillMethod", [](Image& i, const Value& v) { return ReadEnum(v, 4, i.fillMethod); },
               [](const Image& i) { return Value(static_cast<int>(i.fillMethod)); })
        .Field("preserveAspect", [](Image& i, const Value& v) { i.preserveAspect = v.AsBool(); return v.IsBool(); },
               [](const Image& i) { return Value(i.preserveAspect); });
    // RawImage and SkeletalGraphic get only the shared fields, so colour and the raycast flag are
    // all that the registry can set or copy on them from here.
    auto raw = ComponentRegistry::Register<RawImage>("RawImage");
    GraphicFields(raw);
    auto skeleton = ComponentRegistry::Register<SkeletalGraphic>("SkeletalGraphic");
    GraphicFields(skeleton);
}

// Widgets have events as well as fields. An event entry attaches a call that takes no argument, so
// events with different signatures can be wired up alike; where the event carries a value, a small
// lambda drops it.
void RegisterWidgets() {
    auto button = ComponentRegistry::Register<Button>("Button");
    SelectableFields(button);
    // onClick carries no value, so the call is attached as it is.
    button.Event("onClick", [](Button& b, std::function<void()> call) { b.onClick.AddListener(std::move(call)); });
    auto toggle = ComponentRegistry::Register<Toggle>("Toggle");
    SelectableFields(toggle);
    toggle.Event("onValueChanged", [](Toggle& t, std::function<void()> call) {
        // The new state is dropped, so a listener that needs it has to read isOn() from the
        // toggle. The call is moved into the lambda, which keeps it for as long as the listener
        // exists.
        t.onValueChanged.AddListener([call = std::move(call)](bool) { call(); });
    });
    // Set without notifying, so that loading or copying a toggle does not run its onValueChanged
    // listeners as if the user had pressed it.
    toggle.Field("isOn", [](Toggle& t, const Value& v) { t.SetIsOnWithoutNotify(v.AsBool()); return v.IsBool(); },
                 [](const Toggle& t) { return Value(t.isOn()); });
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup")
        .Field("allowSwitchOff", [](ToggleGroup& g, const Value& v) { g.allowSwitchOff = v.AsBool(); return v.IsBool(); },
               [](const ToggleGroup& g) { return Value(g.allowSwitchOff); });
    auto input = ComponentRegistry::Register<InputField>("InputField");
    SelectableFields(input);
    input.Event("onValueChanged", [](InputField& f, std::function<void()> call) {
        // The text is dropped here and in onEndEdit below, as the bool is for Toggle.
        f.onValueChanged.AddListener([call = std::move(call)](const std::string&) { call(); });
    });
    input.Event("onEndEdit", [](InputField& f, std::function<void()> call) {
        f.onEndEdit.AddListener([call = std::move(call)](const std::string&) { call(); });
    });
    input.Field("characterLimit", [](InputField& f, const Value& v) { f.set_characterLimit(static_cast<int>(v.AsInt())); return v.IsInt(); },
                [](const InputField& f) { return Value(f.characterLimit()); })
        .Field("contentType", [](InputField& f, const Value& v) {
            // Checked in a local, as for the canvas's renderMode: 0 to 9 pass, and a refused
            // number never reaches set_contentType.
            ContentType t;
            if (!ReadEnum(v, 9, t)) return false;
            f.set_contentType(t);
            return true;
        }, [](const InputField& f) { return Value(static_cast<int>(f.contentType())); })
        .Field("lineType", [](InputField& f, const Value& v) { return ReadEnum(v, 2, f.lineType); },
               [](const InputField& f) { return Value(static_cast<int>(f.lineType)); })
        .Field("readOnly", [](InputField& f, const Value& v) { f.readOnly = v.AsBool(); return v.IsBool(); },
               [](const InputField& f) { return Value(f.readOnly); })
        // After characterLimit and contentType when a prefab gives them: the text obeys both.
        .Field("text", [](InputField& f, const Value& v) { f.SetTextWithoutNotify(v.AsString()); return v.IsString(); },
               [](const InputField& f) { return Value(f.text()); });
    auto slider = ComponentRegistry::Register<Slider>("Slider");
    SelectableFields(slider);
    slider.Event("onValueChanged", [](Slider& sl, std::function<void()> call) {
        sl.onValueChanged.AddListener([call = std::move(call)](float) { call(); });
    });
    // The limits and wholeNumbers go through setters, and value is set without notifying, so
    // restoring a slider does not run its listeners. direction is a plain member taking 0 to 3.
    slider.Field("minValue", [](Slider& s, const Value& v) { s.set_minValue(AsFloat(v)); return v.IsNumber(); },
                 [](const Slider& s) { return Value(s.minValue()); })
        .Field("maxValue", [](Slider& s, const Value& v) { s.set_maxValue(AsFloat(v)); return v.IsNumber(); },
               [](const Slider& s) { return Value(s.maxValue()); })
        .Field("wholeNumbers", [](Slider& s, const Value& v) { s.set_wholeNumbers(v.AsBool()); return v.IsBool(); },
               [](const Slider& s) { return Value(s.wholeNumbers()); })
        .Field("value", [](Slider& s, const Value& v) { s.SetValueWithoutNotify(AsFloat(v)); return v.IsNumber(); },
               [](const Slider& s) { return Value(s.value()); })
        .Field("direction", [](Slider& s, const Value& v) { return ReadEnum(v, 3, s.direction); },
               [](const Slider& s) { return Value(static_cast<int>(s.direction)); });
    auto scrollbar = ComponentRegistry::Register<Scrollbar>("Scrollbar");
    SelectableFields(scrollbar);
    // Set without notifying, as for the slider. There are no limits to give here; size and
    // numberOfSteps have setters, and direction takes 0 to 3 as on the slider.
    scrollbar.Field("value", [](Scrollbar& s, const Value& v) { s.SetValueWithoutNotify(AsFloat(v)); return v.IsNumber(); },
                    [](const Scrollbar& s) { return Value(s.value()); })
        .Field("size", [](Scrollbar& s, const Value& v) { s.set_size(AsFloat(v)); return v.IsNumber(); },
               [](const Scrollbar& s) { return Value(s.size()); })
        .Field("numberOfSteps", [](Scrollbar& s, const Value& v) { s.set_numberOfSteps(static_cast<int>(v.AsInt())); return v.IsInt(); },
               [](const Scrollbar& s) { return Value(s.numberOfSteps()); })
        .Field("direction", [](Scrollbar& s, const Value& v) { return ReadEnum(v, 3, s.direction); },
               [](const Scrollbar& s) { return Value(static_cast<int>(s.direction)); });
    auto dropdown = ComponentRegistry::Register<Dropdown>("Dropdown");
    SelectableFields(dropdown);
    dropdown.Field("options", [](Dropdown& d, const Value& v) {
        if (!v.IsArray()) return false;
        // Collected apart from the dropdown, so that a bad entry further on cannot leave it with
        // half a list.
        std::vector<OptionData> options;
        for (const auto& o : v.AsArray()) {
            // One entry that is not a string refuses the whole list: ["Low", 2] returns false
            // before set_options, and the dropdown keeps its former options. An empty array passes
            // and hands over an empty list.
            if (!o.IsString()) return false;
            // A prefab gives only the text of an option; the second member starts as null.
            options.push_back({o.AsString(), nullptr});
        }
        d.set_options(std::move(options));
        return true;
    }, [](const Dropdown& d) {
        ValueArray texts;
        // Writes the texts alone, the form the setter reads, so whatever else an option holds is
        // not carried over by a copy through this field.
        for (const auto& o : d.options()) texts.emplace_back(o.text);
        return Value(std::move(texts));
    })
        .Field("value", [](Dropdown& d, const Value& v) { d.SetValueWithoutNotify(static_cast<int>(v.AsInt())); return v.IsInt(); },
               [](const Dropdown& d) { return Value(d.value()); });
    // The scroll settings are all plain members, so the order in which they are given does not
    // matter. movementType takes 0 to 2. The content it scrolls has to be set in code before these
    // have something to act on.
    ComponentRegistry::Register<ScrollRect>("ScrollRect")
        .Field("horizontal", [](ScrollRect& s, const Value& v) { s.horizontal = v.AsBool(); return v.IsBool(); },
               [](const ScrollRect& s) { return Value(s.horizontal); })
        .Field("vertical", [](ScrollRect& s, const Value& v) { s.vertical = v.AsBool(); return v.IsBool(); },
               [](const ScrollRect& s) { return Value(s.vertical); })
        .Field("movementType", [](ScrollRect& s, const Value& v) { return ReadEnum(v, 2, s.movementType); },
               [](const ScrollRect& s) { return Value(static_cast<int>(s.movementType)); })
        .Field("elasticity", [](ScrollRect& s, const Value& v) { s.elasticity = AsFloat(v); return v.IsNumber(); },
               [](const ScrollRect& s) { return Value(s.elasticity); })
        .Field("inertia", [](ScrollRect& s, const Value& v) { s.inertia = v.AsBool(); return v.IsBool(); },
               [](const ScrollRect& s) { return Value(s.inertia); })
        .Field("scrollSensitivity", [](ScrollRect& s, const Value& v) { s.scrollSensitivity = AsFloat(v); return v.IsNumber(); },
               [](const ScrollRect& s) { return Value(s.scrollSensitivity); });
}

void RegisterEventsAndContacts() {
    ComponentRegistry::Register<EventSystem>("EventSystem")
        .Field("pixelDragThreshold", [](EventSystem& e, const Value& v) { e.pixelDragThreshold = static_cast<int>(v.AsInt()); return v.IsInt(); },
               [](const EventSystem& e) { return Value(e.pixelDragThreshold); });
    // Has no fields: the registration only lets a prefab name the type and a copy recreate it.
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    // enabled is a plain member here, not the set_enabled pair that behaviours use, so it needs a
    // field of its own. ContactEvents refuses contacts when it is false.
    ComponentRegistry::Register<Collider>("Collider")
        .Field("isTrigger", [](Collider& c, const Value& v) { c.isTrigger = v.AsBool(); return v.IsBool(); },
               [](const Collider& c) { return Value(c.isTrigger); })
        .Field("enabled", [](Collider& c, const Value& v) { c.enabled = v.AsBool(); return v.IsBool(); },
               [](const Collider& c) { return Value(c.enabled); });
    // Offers the same two fields as Collider, but is a type of its own and so needs its own
    // registration.
    ComponentRegistry::Register<Collider2D>("Collider2D")
        .Field("isTrigger", [](Collider2D& c, const Value& v) { c.isTrigger = v.AsBool(); return v.IsBool(); },
               [](const Collider2D& c) { return Value(c.isTrigger); })
        .Field("enabled", [](Collider2D& c, const Value& v) { c.enabled = v.AsBool(); return v.IsBool(); },
               [](const Collider2D& c) { return Value(c.enabled); });
}

}  // namespace

// Defined here, as a friend of RectTransform: the anchors and pivot are read and written as
// plain fields, without the position keeping their setters do, so a copy comes out the same.
void RegisterUIComponentTypes() {
    // Registered here and not in RegisterLayout because the lambdas touch private members: the
    // friendship of this function extends to lambdas written inside it, but not to a helper it
    // calls.
    ComponentRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", [](RectTransform& r, const Value& v) { return ReadVector2(v, r.anchorMin_); },
               [](const RectTransform& r) { return WriteVector2(r.anchorMin_); })
        .Field("anchorMax", [](RectTransform& r, const Value& v) { return ReadVector2(v, r.anchorMax_); },
               [](const RectTransform& r) { return WriteVector2(r.anchorMax_); })
        .Field("pivot", [](RectTransform& r, const Value& v) { return ReadVector2(v, r.pivot_); },
               [](const RectTransform& r) { return WriteVector2(r.pivot_); })
        .Field("sizeDelta", [](RectTransform& r, const Value& v) { return ReadVector2(v, r.sizeDelta_); },
               [](const RectTransform& r) { return WriteVector2(r.sizeDelta_); })
        // No getter: the local position, copied with the Transform, carries it.
        .Field("anchoredPosition", [](RectTransform& r, const Value& v) {
            // Read into a local because set_anchoredPosition places the object against the anchors
            // and pivot as they are at that moment, so it should run only with a complete pair. A
            // refused value leaves the position alone.
            Vector2 p;
            if (!ReadVector2(v, p)) return false;
            r.set_anchoredPosition(p);
            return true;
        });
    // The four helpers register separate sets of types; a new type belongs in just one of them.
    RegisterLayout();
    RegisterGraphics();
    RegisterWidgets();
    RegisterEventsAndContacts();
}

}  // namespace engine
