// Lua bindings of Util's UI helpers: added to the same Util table the core binds, so scripts
// see one Util. Functions that take "an object or a transform" accept either.
#include <optional>
#include <string>
#include <utility>

#include "app/Util.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/lua/LuaDescriber.h"
#include "platform/tween/Tween.h"
#include "scripting/EventTriggerListener.h"
#include "ui/UiBindingsLua.h"
#include "ui/UiUtil.h"

namespace GameLogic {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using S = UiUtil::Space;

// Exposes UiUtil's static helpers, and the tweens they return, to scripts through two descriptions
// that RegisterUiUtilBindings binds to a Lua state. An entry pairs a script name and help text
// with a UiUtil function pointer, or with a lambda that adapts the arguments: an object becomes
// its transform or the reverse, three numbers become a vector, and a fixed Space and axis index
// choose what a setter writes. A null object becomes a null transform here and is passed on, so
// the answer to it is UiUtil's. Tweens leave through Made as shared pointers, and scripts then
// drive them with the TweenHandle methods.
Transform* Tr(GameObject* go) { return go ? go->transform() : nullptr; }

using TweenPtr = std::shared_ptr<tween::Tween>;

// Scripts get the tween itself (nil when none was made) to kill, complete or delay it.
TweenPtr Made(const TweenPtr& t) { return t; }

// A static object handed to scripts: nothing owns it, it outlives every script state.
template <class T>
std::shared_ptr<T> Static(T& object) {
    // The aliasing constructor joins an empty owner to the address of the object, so get() gives
    // the object while use_count() stays 0. When a script drops its handle, no destructor runs and
    // the static is not deleted. A weak_ptr taken from such a pointer counts as expired at once,
    // so it cannot be used to track the object.
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// A script function as a tween callback; inert once the script state is gone.
tween::Tween::Callback Action(const engine::CallablePtr& f) {
    // A null function gives a null callback here. Wrapped in the lambda below, it would be
    // dereferenced when the tween ends.
    if (!f) return nullptr;
    // f is captured by value because the parameter is only a reference and this call returns long
    // before the tween ends.
    return [f] {
        // Validity is tested when the callback runs, not when it is made, since the script state
        // can go away while the tween is still running. The function gets no arguments and its
        // result is dropped.
        if (f->IsValid()) f->Call({});
    };
}

// The handle scripts hold for a tween made by the Do* helpers; setters return the same tween
// so calls chain.
struct TweenHandleDescription {
    // A template on the describer's type, called with whatever describer the binding layer
    // supplies. The tween class itself knows nothing of scripts, so each entry is a lambda whose
    // first parameter is the tween the script calls it on.
    static void Describe(auto& d) {
        d.Class("GameLogic.TweenHandle", "A running tween made by a Util.Do* helper");
        // The flag is optional: Kill() and Kill(false) both pass false and just stop the tween,
        // while Kill(true) completes it first.
        d.Method("Kill", "stops the tween (completing it first when asked)", [](tween::Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); });
        d.Method("Complete", "jumps to the end", [](tween::Tween& t) { t.Complete(); });
        d.Method("Pause", "pauses", [](tween::Tween& t) { t.Pause(); });
        d.Method("Play", "plays on", [](tween::Tween& t) { t.Play(); });
        d.Method("Restart", "plays again from the start", [](tween::Tween& t) { t.Restart(); });
        // The tween's setter returns a plain reference, and shared_from_this turns it into the
        // owning pointer a script can keep, which is what makes t:SetDelay(0.5):SetLoops(3) work.
        // It needs a tween already held by a shared_ptr; on any other it throws std::bad_weak_ptr.
        d.Method("SetDelay", "waits seconds before starting", [](tween::Tween& t, double s) { return t.SetDelay(s).shared_from_this(); });
        d.Method("SetLoops", "repeats a number of times", [](tween::Tween& t, int loops) { return t.SetLoops(loops).shared_from_this(); });
        d.Method("SetId", "names the tween", [](tween::Tween& t, std::string id) { return t.SetId(std::move(id)).shared_from_this(); });
        // The script function goes through Action, so a null one becomes a null callback, and one
        // whose script state is gone by the end of the tween is skipped.
        d.Method("OnComplete", "calls a function at the end", [](tween::Tween& t, engine::CallablePtr f) { return t.OnComplete(Action(f)).shared_from_this(); });
        // This and the properties below ask the tween on every read and have no setter, so a
        // script changes state only through the methods above.
        d.ReadOnly("isPlaying", "the tween is running", [](const tween::Tween& t) { return t.isPlaying(); });
        d.ReadOnly("isComplete", "the tween reached its end", [](const tween::Tween& t) { return t.isComplete(); });
        d.ReadOnly("isActive", "the tween is neither killed nor finished", [](const tween::Tween& t) { return t.isActive(); });
        d.ReadOnly("duration", "seconds of one run", [](const tween::Tween& t) { return t.duration(); });
        d.ReadOnly("delay", "seconds before it starts", [](const tween::Tween& t) { return t.delay(); });
    }
};

// Util's UI helpers, added to the same Util the core describes, so scripts see one Util.
struct UtilUiFunctions {
    static void Describe(auto& d) {
        // The class name is what ties these entries to the core's table, so it has to stay equal
        // to the name the core describes.
        d.Extend("GameLogic.Util", "Static helpers for scripts");
        // Two overloads share one script name and differ in the type of the first argument. The
        // object version goes through Tr, so a null object reaches UiUtil as a null transform
        // instead of being dereferenced here. Peer and GetGameObject follow the same pattern.
        d.StaticFunction("Child", "the object at a path below an object or transform", [](GameObject* go, const std::string& p) { return UiUtil::Child(Tr(go), p); },
                           [](Transform* t, const std::string& p) { return UiUtil::Child(t, p); });
        d.StaticFunction("Peer", "the object at a path below the parent (a sibling's subtree)", [](GameObject* go, const std::string& p) { return UiUtil::Peer(Tr(go), p); },
                           [](Transform* t, const std::string& p) { return UiUtil::Peer(t, p); });
        // Takes a bare name where Child takes a path, and has only a transform overload, so a
        // script holding an object passes its transform.
        d.StaticFunction("FindChild", "the first descendant with a name, searched depth first", [](Transform* t, const std::string& n) { return UiUtil::FindChild(t, n); });
        d.StaticFunction("GetGameObject", "the object at a path below",
                           [](GameObject* go, const std::string& n) { return UiUtil::GetGameObject(Tr(go), n); },
                           [](Transform* t, const std::string& n) { return UiUtil::GetGameObject(t, n); });
        d.StaticFunction("GetTransform", "the transform at a path below", [](Transform* t, const std::string& n) { return UiUtil::GetTransform(t, n); });
        d.StaticFunction("GetChildrenTrans", "the direct children's transforms", [](Transform* t) { return UiUtil::GetChildrenTrans(t); });
        // The conversion runs the other way here: UiUtil wants the object, so the transform
        // overload fetches it and passes null for a null transform. Module and type are separate
        // strings, module first; the last flag is forwarded unchanged.
        d.StaticFunction("GetComponentInChildren", "a component of a type (or script module) on the object or below",
                           [](GameObject* go, const std::string& module, const std::string& type, bool inactive) {
                               return UiUtil::GetComponentInChildren(go, module, type, inactive);
                           },
                           [](Transform* t, const std::string& module, const std::string& type, bool inactive) {
                               return UiUtil::GetComponentInChildren(t ? t->gameObject() : nullptr, module, type, inactive);
                           });
        d.StaticFunction("GetComponentsInChildren", "every component of a type (or script module) on the object and below",
                           [](GameObject* go, const std::string& module, const std::string& type, bool inactive) {
                               return UiUtil::GetComponentsInChildren(go, module, type, inactive);
                           },
                           [](Transform* t, const std::string& module, const std::string& type, bool inactive) {
                               return UiUtil::GetComponentsInChildren(t ? t->gameObject() : nullptr, module, type, inactive);
                           });
        // Also accepts a component, which stands for the transform it sits on. The path comes
        // before the type name, and all three overloads end in the same UiUtil::Get call on a
        // transform.
        d.StaticFunction("Get", "the component of a type at a path below",
                           [](Transform* t, const std::string& p, const std::string& type) { return UiUtil::Get(t, p, type); },
                           [](GameObject* go, const std::string& p, const std::string& type) { return UiUtil::Get(Tr(go), p, type); },
                           [](engine::Component* c, const std::string& p, const std::string& type) {
                               return UiUtil::Get(c ? c->transform() : nullptr, p, type);
                           });
        d.StaticFunction("Add", "adds a component of a type by name", [](GameObject* go, const std::string& type) { return UiUtil::Add(go, type); },
                           [](Transform* t, const std::string& type) { return UiUtil::Add(t ? t->gameObject() : nullptr, type); });
        // A null object is answered with nil before the listener lookup, because that lookup adds
        // a listener when there is none and would have nothing to add it to.
        d.StaticFunction("GetEventTriggerListener", "the object's event listener, added when missing",
                           [](GameObject* go) { return go ? EventTriggerListener::Get(go) : nullptr; });
        // Only looks, so asking does not put a listener on the object. Scripts use it to test for
        // one, and the entry above when they need one.
        d.StaticFunction("GetEventTriggerListenerWithNil", "the object's event listener, nil when it has none",
                           [](GameObject* go) { return EventTriggerListener::GetWithNil(go); });
        d.StaticFunction("ClearChild", "destroys every child", [](Transform* t) { UiUtil::ClearChild(t); });
        // The first transform is the parent that loses its children, the second the one that
        // receives them.
        d.StaticFunction("SetChildrenParent", "moves every child under another parent", [](Transform* a, Transform* b) { UiUtil::SetChildrenParent(a, b); });
        d.StaticFunction("ResetRectTransform", "stretches the rectangle over its parent with no offsets", [](GameObject* go) { UiUtil::ResetRectTransform(go); });
        // Bound by address, so the parameters of the UiUtil function are the script's parameters,
        // and changing them changes what scripts must pass. The address also has to name a single
        // function: giving AddClick an overload would make it ambiguous here, and a lambda per
        // overload would be needed, as with LoadSprite. The same holds for the other entries bound
        // by address.
        d.StaticFunction("AddClick", "calls a function when the button is clicked", &UiUtil::AddClick);
        d.StaticFunction("AddOnceClick", "calls a function on the next click only", &UiUtil::AddOnceClick);
        d.StaticFunction("AddLongPressClick", "calls functions on press, long press and release", &UiUtil::AddLongPressClick);
        d.StaticFunction("AddDropDownOptionEvent", "calls a function when the dropdown's choice changes", &UiUtil::AddDropDownOptionEvent);
        d.StaticFunction("AddDropDownOption", "adds an option text to a dropdown", &UiUtil::AddDropDownOption);
        d.StaticFunction("AddScrollBar", "calls a function when the scrollbar moves", &UiUtil::AddScrollBar);
        d.StaticFunction("AddSlider", "calls a function when the slider moves", &UiUtil::AddSlider);
        d.StaticFunction("AddToggle", "calls a function when the toggle changes", &UiUtil::AddToggle);
        d.StaticFunction("AddInputField_OnValueChanged", "calls a function as the input's text changes", &UiUtil::AddInputField_OnValueChanged);
        d.StaticFunction("AddInputField_OnEndEdit", "calls a function when editing ends", &UiUtil::AddInputField_OnEndEdit);
        // f fills the slots and end hears about the centred entry; both come from the script after
        // the entry count.
        d.StaticFunction("InitLoopList", "fills a loop list's slots through a function (and reports the centred entry)",
                           [](GameObject* go, int count, engine::CallablePtr f, engine::CallablePtr end) {
                               UiUtil::InitLoopList(go, count, f, end);
                           });
        // The two negative values are commands and not positions: 5 glides to data entry 5, -1
        // goes one step back and -2 one step forward.
        d.StaticFunction("MoveToIndexLoopList", "glides a loop list to a data index (-1 and -2 step back and forward)", &UiUtil::MoveToIndexLoopList);
        // The counterpart of AddSlider: a script that puts a stored value into the widget uses
        // this setter, so its own change handler does not run. A handler may also write back this
        // way without calling itself again. The four setters below do the same for their widgets.
        d.StaticFunction("SliderSet", "sets a slider's value without notifying", &UiUtil::SliderSet);
        d.StaticFunction("ToggleSet", "sets a toggle without notifying", &UiUtil::ToggleSet);
        d.StaticFunction("InputFieldSet", "sets an input's text without notifying", &UiUtil::InputFieldSet);
        d.StaticFunction("ScrollbarSet", "sets a scrollbar without notifying", &UiUtil::ScrollbarSet);
        d.StaticFunction("DropdownSet", "sets a dropdown's choice without notifying", &UiUtil::DropdownSet);
        // The Space value decides which property is written, and the braces build the vector from
        // the three numbers. The groups below repeat this shape for local position, world and
        // local angles, and local scale.
        d.StaticFunction("SetPosition", "sets the world position", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::Position, {x, y, z}); });
        // The index picks the axis: 0 is x, 1 is y and 2 is z. SetPositionY(t, 5) on a transform
        // at (1, 2, 3) passes index 1 and leads to (1, 5, 3).
        d.StaticFunction("SetPositionX", "sets the world position's x", [](Transform* t, float v) { UiUtil::SetComponent(t, S::Position, 0, v); });
        d.StaticFunction("SetPositionY", "sets the world position's y", [](Transform* t, float v) { UiUtil::SetComponent(t, S::Position, 1, v); });
        d.StaticFunction("SetPositionZ", "sets the world position's z", [](Transform* t, float v) { UiUtil::SetComponent(t, S::Position, 2, v); });
        d.StaticFunction("SetLocalPosition", "sets the local position", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::LocalPosition, {x, y, z}); });
        d.StaticFunction("SetLocalPositionX", "sets the local position's x", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalPosition, 0, v); });
        d.StaticFunction("SetLocalPositionY", "sets the local position's y", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalPosition, 1, v); });
        d.StaticFunction("SetLocalPositionZ", "sets the local position's z", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalPosition, 2, v); });
        d.StaticFunction("SetEulerAngles", "sets the world rotation in degrees", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::EulerAngles, {x, y, z}); });
        // Same axis numbering, with the value in degrees: SetEulerAnglesZ(t, 90) passes index 2
        // and 90.
        d.StaticFunction("SetEulerAnglesX", "sets the world rotation in degrees's x", [](Transform* t, float v) { UiUtil::SetComponent(t, S::EulerAngles, 0, v); });
        d.StaticFunction("SetEulerAnglesY", "sets the world rotation in degrees's y", [](Transform* t, float v) { UiUtil::SetComponent(t, S::EulerAngles, 1, v); });
        d.StaticFunction("SetEulerAnglesZ", "sets the world rotation in degrees's z", [](Transform* t, float v) { UiUtil::SetComponent(t, S::EulerAngles, 2, v); });
        d.StaticFunction("SetLocalEulerAngles", "sets the local rotation in degrees", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::LocalEulerAngles, {x, y, z}); });
        d.StaticFunction("SetLocalEulerAnglesX", "sets the local rotation in degrees's x", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalEulerAngles, 0, v); });
        d.StaticFunction("SetLocalEulerAnglesY", "sets the local rotation in degrees's y", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalEulerAngles, 1, v); });
        d.StaticFunction("SetLocalEulerAnglesZ", "sets the local rotation in degrees's z", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalEulerAngles, 2, v); });
        // Scale is offered only relative to the parent; there is no world counterpart as there is
        // for position and angles.
        d.StaticFunction("SetLocalScale", "sets the local scale", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::LocalScale, {x, y, z}); });
        d.StaticFunction("SetLocalScaleX", "sets the local scale's x", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalScale, 0, v); });
        d.StaticFunction("SetLocalScaleY", "sets the local scale's y", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalScale, 1, v); });
        d.StaticFunction("SetLocalScaleZ", "sets the local scale's z", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalScale, 2, v); });
        d.StaticFunction("SetRotation", "sets the world rotation", &UiUtil::SetRotation);
        d.StaticFunction("SetLocalRotation", "sets the local rotation", &UiUtil::SetLocalRotation);
        // The first three numbers are the end point and the last is the duration. The script gets
        // the running tween, or nil when UiUtil made none, so it has to test the result before
        // chaining a setter onto it.
        d.StaticFunction("DoLocalMove", "tweens the local position to a point", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalMove(t, {x, y, z}, d)); });
        // The three numbers are a distance and not a point: from a local position of (10, 0, 0),
        // an offset of (5, 0, 0) ends at (15, 0, 0).
        d.StaticFunction("DoLocalMoveAdd", "tweens the local position by an offset", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalMoveAdd(t, {x, y, z}, d)); });
        // x, y and z are added to the target's position, so three zeros end on the target itself.
        d.StaticFunction("DoMoveToTarget", "tweens to another transform's position plus an offset", [](Transform* t, Transform* target, float x, float y, float z, float d) {
            return Made(UiUtil::DoMoveToTarget(t, target, {x, y, z}, d));
        });
        d.StaticFunction("DoLocalRotate", "tweens the local rotation", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalRotate(t, {x, y, z}, d)); });
        d.StaticFunction("DoLocalScale", "tweens the local scale", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalScale(t, {x, y, z}, d)); });
        // This tween does not finish by itself, so a script that wants the rotation to stop keeps
        // the handle and calls Kill on it.
        d.StaticFunction("DoLoopRotate", "rotates without end at a speed", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLoopRotate(t, {x, y, z}, d)); });
        // The first argument decides the reach: a graphic colours just that graphic, while an
        // object colours the graphics below it through SetColorBelow.
        d.StaticFunction("SetColor", "sets a graphic's colour (or every graphic's below an object)", [](engine::Graphic* g, engine::Color c) { UiUtil::SetColor(g, c); },
                           [](GameObject* go, engine::Color c) { UiUtil::SetColorBelow(go, c); });
        // The two alpha setters differ only in scale: 0.5 here is about the same as 128 in the Int
        // version, as 128 / 255 is roughly 0.502.
        d.StaticFunction("SetColorAlpha_Float", "sets a graphic's alpha from 0..1", &UiUtil::SetColorAlpha_Float);
        d.StaticFunction("SetColorAlpha_Int", "sets a graphic's alpha from 0..255", &UiUtil::SetColorAlpha_Int);
        d.StaticFunction("GetFloatColor", "a colour from 0..255 channels", &UiUtil::GetFloatColor);
        d.StaticFunction("DoColor", "tweens a graphic's colour", [](engine::Graphic* g, engine::Color a, engine::Color b, float d) { return Made(UiUtil::DoColor(g, a, b, d)); });
        d.StaticFunction("DoColor_Alpha", "tweens a graphic's alpha", [](engine::Graphic* g, float a, float b, float d) { return Made(UiUtil::DoColor_Alpha(g, a, b, d)); });
        d.StaticFunction("SetGray", "greys an image out or back", &UiUtil::SetGray);
        // Writes the tint into the property block of the skeleton's mesh renderer and leaves the
        // material alone. Without a skeleton or a renderer it does nothing.
        d.StaticFunction("SetColor_Spine", "sets a skeleton's colour", &UiUtil::SetColor_Spine);
        // Answers white when there is no skeleton or it has no mesh renderer, so white does not
        // prove that a tint was read.
        d.StaticFunction("GetColor_Spine", "a skeleton's colour", &UiUtil::GetColor_Spine);
        // The overloads differ in argument count. With two colours, the start colour is written at
        // once and the tween then runs to the end colour; with one, it starts from the skeleton's
        // current tint. Both first kill the tweens that target this skeleton, so a new fade
        // replaces a running one. A null skeleton gives nil.
        d.StaticFunction("DoColor_Spine", "tweens a skeleton's colour",
                           [](engine::SkeletonAnimation* a, engine::Color start, engine::Color end, float d) {
                               return Made(UiUtil::DoColor_Spine(a, start, end, d));
                           },
                           [](engine::SkeletonAnimation* a, engine::Color end, float d) { return Made(UiUtil::DoColor_Spine(a, end, d)); });
        // Takes the skeleton's UI graphic, not the SkeletonAnimation the three entries above work
        // on. The material is exchanged only between the default skeleton material and the grey
        // one, matched by name, so a graphic with another material stays as it is and greying
        // twice changes nothing more.
        d.StaticFunction("SetSpineGray", "greys a skeleton out or back", &UiUtil::SetSpineGray);
        // Relative, where the next entry is absolute: an order of 3 raised by 5 becomes 8, while
        // setting 5 gives 5.
        d.StaticFunction("AddParticleSortLayer", "raises the particles' sorting order below an object", &UiUtil::AddParticleSortLayer);
        d.StaticFunction("SetParticleSortLayer", "sets the particles' sorting order below an object", &UiUtil::SetParticleSortLayer);
        d.StaticFunction("SetParticleScale", "scales the particles below an object", &UiUtil::SetParticleScale);
        d.StaticFunction("ClearTrailRender", "clears the trails below an object", &UiUtil::ClearTrailRender);
        // With two strings the atlas comes first and the sprite name moves to second place; with
        // one, the string is the sprite name.
        d.StaticFunction("LoadSprite", "a sprite by name (or atlas and name)", [](const std::string& name) { return UiUtil::LoadSprite(name); },
                           [](const std::string& atlas, const std::string& name) { return UiUtil::LoadSprite(atlas, name); });
        // Returns nothing, since the sprite is not there yet when the call ends; it goes into the
        // image once loaded.
        d.StaticFunction("LoadSpriteAsync", "loads a sprite into an image over frames",
                           [](const std::string& name, engine::Image* image) { UiUtil::LoadSpriteAsync(name, image); },
                           [](const std::string& atlas, const std::string& name, engine::Image* image) {
                               UiUtil::LoadSpriteAsync(atlas, name, image);
                           });
        // Kept under its own name, with a function in the place where LoadSpriteAsync takes an
        // image. The sprite reaches the script only through that function.
        d.StaticFunction("LoadSpriteAsync2", "loads a sprite over frames and hands it to a function",
                           [](const std::string& name, engine::CallablePtr f) { UiUtil::LoadSpriteAsync2(name, f); },
                           [](const std::string& atlas, const std::string& name, engine::CallablePtr f) {
                               UiUtil::LoadSpriteAsync2(atlas, name, f);
                           });
        d.StaticFunction("WorldToLocalInRect", "a world point in a rectangle's local space", &UiUtil::WorldToLocalInRect);
        d.StaticFunction("GetAnimatorTime", "the length of an animator's clip by name", &UiUtil::GetAnimatorTime);
        // A getter and not a value copied at registration, so a read gives what UiUtil::gray holds
        // at that moment.
        d.StaticReadOnly("gray", "the grey material images use when greyed out", [] { return UiUtil::gray; });
        // Static hands out the one shared event without ownership. It is the same object for every
        // script that reads it, so a listener added through it would show up for all of them; it
        // is meant to stay empty. The other four events work alike.
        d.StaticReadOnly("emptySliderEvent", "a slider event with no listeners", [] { return Static(UiUtil::emptySliderEvent); });
        d.StaticReadOnly("emptyToggleEvent", "a toggle event with no listeners", [] { return Static(UiUtil::emptyToggleEvent); });
        d.StaticReadOnly("emptyInputFieldEvent", "an input event with no listeners", [] { return Static(UiUtil::emptyInputFieldEvent); });
        d.StaticReadOnly("emptyScrollEvent", "a scrollbar event with no listeners", [] { return Static(UiUtil::emptyScrollEvent); });
        d.StaticReadOnly("emptyDropdownEvent", "a dropdown event with no listeners", [] { return Static(UiUtil::emptyDropdownEvent); });
    }
};

}  // namespace

// Works on the state it is given, so each script state needs its own call. Both bindings belong
// together: the Do* functions return tweens, and the first binding is what gives those tweens
// their methods in Lua.
void RegisterUiUtilBindings(lua::State& state) {
    // The second template argument names a description kept outside the bound class, so the tween
    // library needs no scripting code.
    lua::BindDescribed<tween::Tween, TweenHandleDescription>(state);
    lua::BindDescribed<Util, UtilUiFunctions>(state);
}

}  // namespace GameLogic
