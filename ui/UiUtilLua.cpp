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
#include "platform/lua/Binder.h"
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

// Lets the object overloads share the transform versions: a null object becomes a null transform,
// which the UiUtil functions already accept, so the bindings need no null check of their own.
Transform* Tr(GameObject* go) { return go ? go->transform() : nullptr; }

using TweenPtr = std::shared_ptr<tween::Tween>;

// Scripts get the tween itself (nil when none was made) to kill, complete or delay it.
TweenPtr Made(const TweenPtr& t) { return t; }

// A static object handed to scripts: nothing owns it, it outlives every script state.
template <class T>
std::shared_ptr<T> Static(T& object) {
    // The aliasing constructor pairs an empty owner with the object's address. The pointer is
    // non-null and usable, but its use count is 0 and letting go of it frees nothing. An ordinary
    // shared_ptr made from this address would try to delete a static when the script drops it.
    // Since the address is that of the static itself, listeners a script adds to an empty event
    // land on the same event the quiet setters swap in, not on a copy.
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// A script function as a tween callback; inert once the script state is gone.
tween::Tween::Callback Action(const engine::CallablePtr& f) {
    // A nil function becomes an empty callback rather than a wrapper around null, so the lambda
    // below can use `f` without testing the pointer.
    if (!f) return nullptr;
    // The capture is by value, so the tween's callback shares ownership of the script function and
    // keeps it alive after the binding call has returned, for as long as the callback itself
    // exists.
    return [f] {
        // Validity is asked when the tween fires, not when the callback is made, because the
        // script state may close in between. The function is called with an empty argument list,
        // so a script callback that needs the tween has to capture it.
        if (f->IsValid()) f->Call({});
    };
}

// The handle scripts hold for a tween made by the Do* helpers; setters return the same tween
// so calls chain.
void RegisterTweenHandle(lua::Binder& binder) {
    // The chaining setters go through shared_from_this, which turns the reference back into the
    // owning pointer the script already shares. It works only for tweens held by a shared_ptr, as
    // those from the Do* helpers are; on any other tween it would throw or be undefined, depending
    // on the language standard. Kill takes an optional flag: `Kill()` counts as `Kill(false)`,
    // while `Kill(true)` passes the completion request on. The properties have getters only, so
    // scripts change delay through SetDelay and not by assignment.
    binder.BeginNamespace("GameLogic")
        .BeginClass<tween::Tween>("TweenHandle")
        .AddMethod("Kill", [](tween::Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
        .AddMethod("Complete", [](tween::Tween& t) { t.Complete(); })
        .AddMethod("Pause", [](tween::Tween& t) { t.Pause(); })
        .AddMethod("Play", [](tween::Tween& t) { t.Play(); })
        .AddMethod("Restart", [](tween::Tween& t) { t.Restart(); })
        .AddMethod("SetDelay", [](tween::Tween& t, double s) { return t.SetDelay(s).shared_from_this(); })
        .AddMethod("SetLoops", [](tween::Tween& t, int loops) { return t.SetLoops(loops).shared_from_this(); })
        .AddMethod("SetId", [](tween::Tween& t, std::string id) { return t.SetId(std::move(id)).shared_from_this(); })
        .AddMethod("OnComplete", [](tween::Tween& t, engine::CallablePtr f) { return t.OnComplete(Action(f)).shared_from_this(); })
        .AddProperty("isPlaying", [](const tween::Tween& t) { return t.isPlaying(); })
        .AddProperty("isComplete", [](const tween::Tween& t) { return t.isComplete(); })
        .AddProperty("isActive", [](const tween::Tween& t) { return t.isActive(); })
        .AddProperty("duration", [](const tween::Tween& t) { return t.duration(); })
        .AddProperty("delay", [](const tween::Tween& t) { return t.delay(); })
        .EndClass()
        .EndNamespace();
}

}  // namespace

// Binds the tween handle first and Util's functions after it. A UiUtil function is bound by its
// address where its signature already suits scripts. A lambda stands in where one script name
// takes several argument types, where loose numbers must be packed into a vector, where a space
// and axis are fixed, or where the C++ name is overloaded and its bare address would be ambiguous,
// as with LoadSprite and DoColor_Spine.
void RegisterUiUtilBindings(lua::State& state) {
    // A named binder, because RegisterTweenHandle takes a non-const reference, which a temporary
    // such as the one used for Util below cannot bind to. Both binders work on the same script
    // state.
    lua::Binder tweenBinder(state);
    // Closes its class and namespace before it returns, so the Util chain below opens GameLogic
    // again from the outside instead of nesting inside the handle's scope.
    RegisterTweenHandle(tweenBinder);
    // The chain is one expression, and the temporary binder lives until its final semicolon;
    // splitting it needs a named binder. The class bound is Util although the functions come from
    // UiUtil, which is what puts them in the shared table. The X, Y and Z setters differ only in
    // the axis: SetLocalPositionY(t, 5) passes axis 1 and turns (1, 2, 3) into (1, 5, 3). SetColor
    // does different work per overload: a graphic is coloured itself, an object has the active
    // images below it coloured.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<Util>("Util")
        .AddStaticFunction("Child", [](GameObject* go, const std::string& p) { return UiUtil::Child(Tr(go), p); },
                           [](Transform* t, const std::string& p) { return UiUtil::Child(t, p); })
        .AddStaticFunction("Peer", [](GameObject* go, const std::string& p) { return UiUtil::Peer(Tr(go), p); },
                           [](Transform* t, const std::string& p) { return UiUtil::Peer(t, p); })
        .AddStaticFunction("FindChild", [](Transform* t, const std::string& n) { return UiUtil::FindChild(t, n); })
        .AddStaticFunction("GetGameObject",
                           [](GameObject* go, const std::string& n) { return UiUtil::GetGameObject(Tr(go), n); },
                           [](Transform* t, const std::string& n) { return UiUtil::GetGameObject(t, n); })
        .AddStaticFunction("GetTransform", [](Transform* t, const std::string& n) { return UiUtil::GetTransform(t, n); })
        .AddStaticFunction("GetChildrenTrans", [](Transform* t) { return UiUtil::GetChildrenTrans(t); })
        .AddStaticFunction("GetComponentInChildren",
                           [](GameObject* go, const std::string& module, const std::string& type, bool inactive) {
                               // All four arguments are declared without a default, so a script
                               // states whether inactive objects count. Passing false also skips
                               // everything when `go` itself is inactive.
                               return UiUtil::GetComponentInChildren(go, module, type, inactive);
                           },
                           [](Transform* t, const std::string& module, const std::string& type, bool inactive) {
                               // A null transform is passed on as a null object, so it ends in the
                               // same early return as the overload above and gives nil without a
                               // log line.
                               return UiUtil::GetComponentInChildren(t ? t->gameObject() : nullptr, module, type, inactive);
                           })
        .AddStaticFunction("GetComponentsInChildren",
                           [](GameObject* go, const std::string& module, const std::string& type, bool inactive) {
                               // The plural form returns a list in every case: a null object, an
                               // unknown type or no match gives an empty one, so scripts test its
                               // length and not for nil.
                               return UiUtil::GetComponentsInChildren(go, module, type, inactive);
                           },
                           [](Transform* t, const std::string& module, const std::string& type, bool inactive) {
                               // The null test has to come before gameObject(), which would
                               // otherwise be called through a null pointer; the search then
                               // treats the null object as having no matches.
                               return UiUtil::GetComponentsInChildren(t ? t->gameObject() : nullptr, module, type, inactive);
                           })
        .AddStaticFunction("Get",
                           [](Transform* t, const std::string& p, const std::string& type) { return UiUtil::Get(t, p, type); },
                           [](GameObject* go, const std::string& p, const std::string& type) { return UiUtil::Get(Tr(go), p, type); },
                           [](engine::Component* c, const std::string& p, const std::string& type) {
                               // A component serves only as a way to its object: the path starts
                               // at that component's transform, so any component on the same
                               // object gives the same result. With an empty path this finds a
                               // sibling component on that object.
                               return UiUtil::Get(c ? c->transform() : nullptr, p, type);
                           })
        .AddStaticFunction("Add", [](GameObject* go, const std::string& type) { return UiUtil::Add(go, type); },
                           [](Transform* t, const std::string& type) { return UiUtil::Add(t ? t->gameObject() : nullptr, type); })
        .AddStaticFunction("GetEventTriggerListener",
                           [](GameObject* go) { return go ? EventTriggerListener::Get(go) : nullptr; })
        .AddStaticFunction("GetEventTriggerListenerWithNil",
                           [](GameObject* go) { return EventTriggerListener::GetWithNil(go); })
        .AddStaticFunction("ClearChild", [](Transform* t) { UiUtil::ClearChild(t); })
        .AddStaticFunction("SetChildrenParent", [](Transform* a, Transform* b) { UiUtil::SetChildrenParent(a, b); })
        .AddStaticFunction("ResetRectTransform", [](GameObject* go) { UiUtil::ResetRectTransform(go); })
        .AddStaticFunction("AddClick", &UiUtil::AddClick)
        .AddStaticFunction("AddOnceClick", &UiUtil::AddOnceClick)
        .AddStaticFunction("AddLongPressClick", &UiUtil::AddLongPressClick)
        .AddStaticFunction("AddDropDownOptionEvent", &UiUtil::AddDropDownOptionEvent)
        .AddStaticFunction("AddDropDownOption", &UiUtil::AddDropDownOption)
        .AddStaticFunction("AddScrollBar", &UiUtil::AddScrollBar)
        .AddStaticFunction("AddSlider", &UiUtil::AddSlider)
        .AddStaticFunction("AddToggle", &UiUtil::AddToggle)
        .AddStaticFunction("AddInputField_OnValueChanged", &UiUtil::AddInputField_OnValueChanged)
        .AddStaticFunction("AddInputField_OnEndEdit", &UiUtil::AddInputField_OnEndEdit)
        .AddStaticFunction("InitLoopList",
                           [](GameObject* go, int count, engine::CallablePtr f, engine::CallablePtr end) {
                               // The two callbacks differ only by position: the third argument is
                               // `f`, the fourth the end-of-move function, and swapping them would
                               // still bind. Both are taken by value, so this call holds its own
                               // references to the script functions while the list is being set
                               // up.
                               UiUtil::InitLoopList(go, count, f, end);
                           })
        .AddStaticFunction("MoveToIndexLoopList", &UiUtil::MoveToIndexLoopList)
        .AddStaticFunction("SliderSet", &UiUtil::SliderSet)
        .AddStaticFunction("ToggleSet", &UiUtil::ToggleSet)
        .AddStaticFunction("InputFieldSet", &UiUtil::InputFieldSet)
        .AddStaticFunction("ScrollbarSet", &UiUtil::ScrollbarSet)
        .AddStaticFunction("DropdownSet", &UiUtil::DropdownSet)
        .AddStaticFunction("SetPosition", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::Position, {x, y, z}); })
        .AddStaticFunction("SetPositionX", [](Transform* t, float v) { UiUtil::SetComponent(t, S::Position, 0, v); })
        .AddStaticFunction("SetPositionY", [](Transform* t, float v) { UiUtil::SetComponent(t, S::Position, 1, v); })
        .AddStaticFunction("SetPositionZ", [](Transform* t, float v) { UiUtil::SetComponent(t, S::Position, 2, v); })
        .AddStaticFunction("SetLocalPosition", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::LocalPosition, {x, y, z}); })
        .AddStaticFunction("SetLocalPositionX", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalPosition, 0, v); })
        .AddStaticFunction("SetLocalPositionY", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalPosition, 1, v); })
        .AddStaticFunction("SetLocalPositionZ", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalPosition, 2, v); })
        .AddStaticFunction("SetEulerAngles", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::EulerAngles, {x, y, z}); })
        .AddStaticFunction("SetEulerAnglesX", [](Transform* t, float v) { UiUtil::SetComponent(t, S::EulerAngles, 0, v); })
        .AddStaticFunction("SetEulerAnglesY", [](Transform* t, float v) { UiUtil::SetComponent(t, S::EulerAngles, 1, v); })
        .AddStaticFunction("SetEulerAnglesZ", [](Transform* t, float v) { UiUtil::SetComponent(t, S::EulerAngles, 2, v); })
        .AddStaticFunction("SetLocalEulerAngles", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::LocalEulerAngles, {x, y, z}); })
        .AddStaticFunction("SetLocalEulerAnglesX", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalEulerAngles, 0, v); })
        .AddStaticFunction("SetLocalEulerAnglesY", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalEulerAngles, 1, v); })
        .AddStaticFunction("SetLocalEulerAnglesZ", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalEulerAngles, 2, v); })
        .AddStaticFunction("SetLocalScale", [](Transform* t, float x, float y, float z) { UiUtil::SetVector(t, S::LocalScale, {x, y, z}); })
        .AddStaticFunction("SetLocalScaleX", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalScale, 0, v); })
        .AddStaticFunction("SetLocalScaleY", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalScale, 1, v); })
        .AddStaticFunction("SetLocalScaleZ", [](Transform* t, float v) { UiUtil::SetComponent(t, S::LocalScale, 2, v); })
        .AddStaticFunction("SetRotation", &UiUtil::SetRotation)
        .AddStaticFunction("SetLocalRotation", &UiUtil::SetLocalRotation)
        .AddStaticFunction("DoLocalMove", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalMove(t, {x, y, z}, d)); })
        .AddStaticFunction("DoLocalMoveAdd", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalMoveAdd(t, {x, y, z}, d)); })
        .AddStaticFunction("DoMoveToTarget", [](Transform* t, Transform* target, float x, float y, float z, float d) {
            // Scripts pass plain numbers, which the braces pack into the Vector3 the helper
            // expects: (t, target, 0, 10, 0, 0.5) becomes the vector (0, 10, 0) with a duration of
            // 0.5. The other move, rotate and scale tweens here pack theirs the same way, so the
            // duration is always the number after z.
            return Made(UiUtil::DoMoveToTarget(t, target, {x, y, z}, d));
        })
        .AddStaticFunction("DoLocalRotate", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalRotate(t, {x, y, z}, d)); })
        .AddStaticFunction("DoLocalScale", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLocalScale(t, {x, y, z}, d)); })
        .AddStaticFunction("DoLoopRotate", [](Transform* t, float x, float y, float z, float d) { return Made(UiUtil::DoLoopRotate(t, {x, y, z}, d)); })
        .AddStaticFunction("SetColor", [](engine::Graphic* g, engine::Color c) { UiUtil::SetColor(g, c); },
                           [](GameObject* go, engine::Color c) { UiUtil::SetColorBelow(go, c); })
        .AddStaticFunction("SetColorAlpha_Float", &UiUtil::SetColorAlpha_Float)
        .AddStaticFunction("SetColorAlpha_Int", &UiUtil::SetColorAlpha_Int)
        .AddStaticFunction("GetFloatColor", &UiUtil::GetFloatColor)
        .AddStaticFunction("DoColor", [](engine::Graphic* g, engine::Color a, engine::Color b, float d) { return Made(UiUtil::DoColor(g, a, b, d)); })
        .AddStaticFunction("DoColor_Alpha", [](engine::Graphic* g, float a, float b, float d) { return Made(UiUtil::DoColor_Alpha(g, a, b, d)); })
        .AddStaticFunction("SetGray", &UiUtil::SetGray)
        .AddStaticFunction("SetColor_Spine", &UiUtil::SetColor_Spine)
        .AddStaticFunction("GetColor_Spine", &UiUtil::GetColor_Spine)
        .AddStaticFunction("DoColor_Spine",
                           [](engine::SkeletonAnimation* a, engine::Color start, engine::Color end, float d) {
                               // The overloads are told apart by the number of colours. With two,
                               // the tint starts from the first one whatever it was before; with
                               // one, that colour is the end and the tween starts from the tint
                               // the animation has now. A script that drops the start colour
                               // therefore still gets a tween, but from a different starting
                               // point.
                               return Made(UiUtil::DoColor_Spine(a, start, end, d));
                           },
                           [](engine::SkeletonAnimation* a, engine::Color end, float d) { return Made(UiUtil::DoColor_Spine(a, end, d)); })
        .AddStaticFunction("SetSpineGray", &UiUtil::SetSpineGray)
        .AddStaticFunction("AddParticleSortLayer", &UiUtil::AddParticleSortLayer)
        .AddStaticFunction("SetParticleSortLayer", &UiUtil::SetParticleSortLayer)
        .AddStaticFunction("SetParticleScale", &UiUtil::SetParticleScale)
        .AddStaticFunction("ClearTrailRender", &UiUtil::ClearTrailRender)
        .AddStaticFunction("LoadSprite", [](const std::string& name) { return UiUtil::LoadSprite(name); },
                           [](const std::string& atlas, const std::string& name) { return UiUtil::LoadSprite(atlas, name); })
        .AddStaticFunction("LoadSpriteAsync",
                           [](const std::string& name, engine::Image* image) { UiUtil::LoadSpriteAsync(name, image); },
                           [](const std::string& atlas, const std::string& name, engine::Image* image) {
                               // With two strings the atlas comes first and the sprite second,
                               // while in the short form the only string is the sprite. The
                               // language variant is applied to the sprite name and not to the
                               // atlas, so scripts pass the atlas name exactly as the asset is
                               // called.
                               UiUtil::LoadSpriteAsync(atlas, name, image);
                           })
        .AddStaticFunction("LoadSpriteAsync2",
                           [](const std::string& name, engine::CallablePtr f) { UiUtil::LoadSpriteAsync2(name, f); },
                           [](const std::string& atlas, const std::string& name, engine::CallablePtr f) {
                               // The function runs before this call returns, because sprite loads
                               // finish within it. A script must therefore have set up whatever
                               // `f` uses beforehand, and `f` has to expect nil when the atlas or
                               // the sprite is missing.
                               UiUtil::LoadSpriteAsync2(atlas, name, f);
                           })
        .AddStaticFunction("WorldToLocalInRect", &UiUtil::WorldToLocalInRect)
        .AddStaticFunction("GetAnimatorTime", &UiUtil::GetAnimatorTime)
        .AddStaticProperty("gray", [] { return UiUtil::gray; })
        .AddStaticProperty("emptySliderEvent", [] { return Static(UiUtil::emptySliderEvent); })
        .AddStaticProperty("emptyToggleEvent", [] { return Static(UiUtil::emptyToggleEvent); })
        .AddStaticProperty("emptyInputFieldEvent", [] { return Static(UiUtil::emptyInputFieldEvent); })
        .AddStaticProperty("emptyScrollEvent", [] { return Static(UiUtil::emptyScrollEvent); })
        .AddStaticProperty("emptyDropdownEvent", [] { return Static(UiUtil::emptyDropdownEvent); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
