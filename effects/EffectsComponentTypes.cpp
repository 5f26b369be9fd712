/*
 * Registers the effect components by name in the engine's ComponentRegistry and describes the
 * fields that can be set from data. The setters written here read a Value and return false for one
 * they reject. Simple members go through FloatField, BoolField and EnumField, while curves and
 * animator events have their own readers, which build the new content aside and install it only
 * when every entry has been accepted. RegisterEffectsComponentTypes is the entry point that runs
 * all the rest.
 */
#include "effects/EffectsComponentTypes.h"

#include "effects/AniEvent.h"
#include "effects/AnimationCurveContainer.h"
#include "effects/AnimatorEventHandler.h"
#include "effects/CameraTween.h"
#include "effects/CreateDepthMap.h"
#include "effects/Delay.h"
#include "effects/DelayPlayFrame.h"
#include "effects/FaceControl.h"
#include "effects/ImageAnimation.h"
#include "effects/RandomPlantAni.h"
#include "effects/RoleProperty.h"
#include "effects/ShadowMap.h"
#include "effects/ShadowProjector.h"
#include "effects/SpriteRendererAnimation.h"
#include "effects/UVMove.h"
#include "effects/UVScroll.h"
#include "effects/Wind.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/ComponentRegistry.h"

namespace Corvane {

namespace {

using engine::BoolField;
using engine::ComponentRegistry;
using engine::FloatField;
using engine::Value;

// An enumeration field: whole numbers from 0 to `last`.
template <class T, class C, class E>
void EnumField(ComponentRegistry::Builder<T>& builder, const char* name, E C::*member, int last) {
    // The member may belong to a base class of T, which is why C is deduced apart from the
    // component type.
    builder.Field(
        name,
        [member, last](T& c, const Value& v) {
            // The range is checked on the 64-bit number before the cast, so a large value cannot
            // wrap into a valid one. With last = 3, the numbers 0 to 3 pass, while 4 or -1 leaves
            // the member unchanged.
            const int64_t n = v.AsInt(-1);
            if (!v.IsNumber() || n < 0 || n > last) return false;
            c.*member = static_cast<E>(n);
            return true;
        },
        [member](const T& c) { return Value(static_cast<int>(c.*member)); });
}

// The fields every sprite display shares: its clock and what happens at the end.
template <class T>
void RegisterSpriteDisplay(const char* name) {
    auto display = ComponentRegistry::Register<T>(name);
    BoolField<T>(display, "autoPlay", &T::autoPlay);
    BoolField<T>(display, "isHiddenAtAwake", &T::isHiddenAtAwake);
    display.Field(
        "FPS",
        [](T& a, const Value& v) {
            a.frameAnimation.FPS = static_cast<float>(v.AsDouble());
            return v.IsNumber();
        },
        [](const T& a) { return Value(a.frameAnimation.FPS); });
    display.Field(
        "loopType",
        [](T& a, const Value& v) {
            // Checked by hand rather than through EnumField, because loopType sits inside
            // frameAnimation, where a member pointer of the component cannot reach it.
            const int64_t n = v.AsInt(-1);
            if (!v.IsNumber() || n < 0 || n > 2) return false;
            a.frameAnimation.loopType = static_cast<LoopType>(n);
            return true;
        },
        [](const T& a) { return Value(static_cast<int>(a.frameAnimation.loopType)); });
    // Declared in SpriteAnimation, the base of both types registered through this template.
    EnumField(display, "endMode", &SpriteAnimation::endMode, 3);
}

// One key: [time, value] or [time, value, inTangent, outTangent].
bool ReadKey(const Value& v, engine::Keyframe& key) {
    const auto& a = v.AsArray();
    // Three numbers are refused, since tangents come as a pair.
    if (!v.IsArray() || (a.size() != 2 && a.size() != 4)) return false;
    for (const auto& n : a)
        if (!n.IsNumber()) return false;
    key.time = static_cast<float>(a[0].AsDouble());
    key.value = static_cast<float>(a[1].AsDouble());
    // With two numbers the tangents keep what the Keyframe started with.
    if (a.size() == 4) {
        key.inTangent = static_cast<float>(a[2].AsDouble());
        key.outTangent = static_cast<float>(a[3].AsDouble());
    }
    return true;
}

// Writes four numbers for every key, so one read as [0, 1] comes back with its tangents added;
// ReadKey accepts both forms.
Value WriteCurve(const engine::AnimationCurve& curve) {
    engine::ValueArray keys;
    for (const auto& k : curve.keys())
        keys.push_back(Value(engine::ValueArray{Value(k.time), Value(k.value), Value(k.inTangent), Value(k.outTangent)}));
    return Value(std::move(keys));
}

// "AnimDatas": an array of curves, each an array of keys.
bool ReadCurves(AnimationCurveContainer& container, const Value& v) {
    // An empty array is accepted and clears the curves; an empty inner array makes a curve to
    // which no key is added.
    if (!v.IsArray()) return false;
    // Collected aside, so that a bad key in a later curve leaves the container's present curves
    // untouched.
    std::vector<std::shared_ptr<engine::AnimationCurve>> curves;
    for (const Value& curve : v.AsArray()) {
        if (!curve.IsArray()) return false;
        auto made = std::make_shared<engine::AnimationCurve>();
        for (const Value& entry : curve.AsArray()) {
            engine::Keyframe key;
            if (!ReadKey(entry, key)) return false;
            made->AddKey(key);
        }
        curves.push_back(std::move(made));
    }
    container.AnimDatas = std::move(curves);
    return true;
}

void RegisterShadowTypes() {
    ComponentRegistry::Register<CreateDepthMap>("CreateDepthMap")
        .Field("depthMapShader",
               [](CreateDepthMap& d, const Value& v) { d.depthMapShader = v.AsString(); return v.IsString(); },
               [](const CreateDepthMap& d) { return Value(d.depthMapShader); });
    // Known by name only; no field is registered for it here.
    ComponentRegistry::Register<ShadowMap>("ShadowMap");
    auto projector = ComponentRegistry::Register<ShadowProjector>("ShadowProjector");
    FloatField(projector, "boundsOffset", &ShadowProjector::boundsOffset);
    BoolField(projector, "IsFinished", &ShadowProjector::IsFinished);
    BoolField(projector, "isAddFish", &ShadowProjector::isAddFish);
    projector.Field("shadowReplaceShader",
                    [](ShadowProjector& p, const Value& v) { p.shadowReplaceShader = v.AsString(); return v.IsString(); },
                    [](const ShadowProjector& p) { return Value(p.shadowReplaceShader); });
}

// One event from its prefab form: {"state": "Body.Attack" or a hash, "msgFunction", "msgParams",
// "normalizedTime", "layer", "type", "name"}. False for a malformed entry.
bool AddPrefabEvent(AnimatorEventDatas& table, const Value& entry) {
    if (!entry.IsObject()) return false;
    const Value& state = entry["state"];
    const Value& function = entry["msgFunction"];
    // Only the state and the function are required to have the right type; layer and type have
    // fallbacks below.
    if (!function.IsString() || !(state.IsString() || state.IsNumber())) return false;
    MsgEvent event;
    event.msgFunction = function.AsString();
    event.msgParams = entry["msgParams"].AsString();
    event.name = entry["name"].AsString();
    event.normalizedTime = static_cast<float>(entry["normalizedTime"].AsDouble());
    // Without a layer the event gets -1, which GetEventList matches for every layer.
    event.layer = static_cast<int>(entry["layer"].AsInt(-1));
    const int64_t type = entry["type"].AsInt(static_cast<int64_t>(AnimatorEventType::Msg));
    // Checked before the cast, so the type stays one of the three enumerators, 0 to 2.
    if (type < 0 || type > 2) return false;
    event.type = static_cast<AnimatorEventType>(type);
    // The handler looks events up by the animator's full path hash, so a text state has to be the
    // full path, such as "Body.Attack"; a number is taken as the finished hash.
    const int hash =
        state.IsString() ? engine::Animator::StringToHash(state.AsString()) : static_cast<int>(state.AsInt());
    // Entries with the same state gather in one list, in array order.
    return table.AddEvent(hash, event);
}

void RegisterAnimatorEventHandler() {
    ComponentRegistry::Register<AnimatorEventHandler>("AnimatorEventHandler")
        .Field("isUpdateEventInStateEndFrame",
               [](AnimatorEventHandler& h, const Value& v) {
                   h.isUpdateEventInStateEndFrame = v.AsBool();
                   return v.IsBool();
               },
               [](const AnimatorEventHandler& h) { return Value(h.isUpdateEventInStateEndFrame); })
        .Field("events", [](AnimatorEventHandler& h, const Value& v) {
            // This field has a setter only, with no getter to write the events back.
            if (!v.IsArray()) return false;
            // A fresh table, so one malformed entry rejects the whole array and the handler keeps
            // the table it had.
            auto table = std::make_shared<AnimatorEventDatas>();
            for (const Value& entry : v.AsArray())
                if (!AddPrefabEvent(*table, entry)) return false;
            // Start makes an empty table only when this pointer is null, so events set before it
            // survive.
            h.animatorEventData = std::move(table);
            return true;
        });
}

}  // namespace

void RegisterEffectsComponentTypes() {
    RegisterSpriteDisplay<ImageAnimation>("ImageAnimation");
    RegisterSpriteDisplay<SpriteRendererAnimation>("SpriteRendererAnimation");
    RegisterShadowTypes();
    ComponentRegistry::Register<AnimationCurveContainer>("AnimationCurveContainer")
        .Field("AnimDatas", ReadCurves, [](const AnimationCurveContainer& c) {
            // Null curves are left out: three slots with an empty middle one are written as two
            // curves, and the last index moves down.
            engine::ValueArray curves;
            for (const auto& curve : c.AnimDatas)
                if (curve) curves.push_back(WriteCurve(*curve));
            return Value(std::move(curves));
        });
    RegisterAnimatorEventHandler();
    // The callable is no data field here; it arrives through SetAniDelegate or the script's func
    // field.
    ComponentRegistry::Register<AniEvent>("AniEvent");
    ComponentRegistry::Register<RoleProperty>("RoleProperty");
    auto delay = ComponentRegistry::Register<Delay>("Delay");
    FloatField(delay, "delayTime", &Delay::delayTime);
    auto delayPlay = ComponentRegistry::Register<DelayPlayFrame>("DelayPlayFrame");
    FloatField(delayPlay, "delayA", &DelayPlayFrame::delayA);
    FloatField(delayPlay, "delayB", &DelayPlayFrame::delayB);
    auto scroll = ComponentRegistry::Register<UVScroll>("UVScroll");
    FloatField(scroll, "speedX", &UVScroll::speedX);
    auto move = ComponentRegistry::Register<UVMove>("UVMove");
    FloatField(move, "XSpeed", &UVMove::XSpeed);
    FloatField(move, "YSpeed", &UVMove::YSpeed);
    auto wind = ComponentRegistry::Register<Wind>("Wind");
    FloatField(wind, "duration", &Wind::duration);
    FloatField(wind, "minSpeed", &Wind::minSpeed);
    FloatField(wind, "maxSpeed", &Wind::maxSpeed);
    auto drift = ComponentRegistry::Register<CameraTween>("CameraTween");
    // Of the camera drift only the duration is registered here; the three offsets are not.
    FloatField(drift, "duration", &CameraTween::duration);
    auto face = ComponentRegistry::Register<FaceControl>("FaceControl");
    FloatField(face, "eyeEmotionFps", &FaceControl::eyeEmotionFps);
    FloatField(face, "mouthEmotionFps", &FaceControl::mouthEmotionFps);
    ComponentRegistry::Register<RandomPlantAni>("RandomPlantAni")
        .Field("aniStr", [](RandomPlantAni& r, const Value& v) { r.aniStr = v.AsString(); return v.IsString(); },
               [](const RandomPlantAni& r) { return Value(r.aniStr); });
}

}  // namespace Corvane
