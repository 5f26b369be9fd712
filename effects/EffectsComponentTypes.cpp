#include "effects/EffectsComponentTypes.h"

#include "effects/AniEvent.h"
#include "effects/AnimatorEventHandler.h"
#include "effects/CameraTween.h"
#include "effects/Delay.h"
#include "effects/DelayPlayFrame.h"
#include "effects/FaceControl.h"
#include "effects/ImageAnimation.h"
#include "effects/RandomPlantAni.h"
#include "effects/RoleProperty.h"
#include "effects/UVMove.h"
#include "effects/UVScroll.h"
#include "effects/Wind.h"
#include "platform/engine/ComponentRegistry.h"

namespace Corvane {

namespace {

using engine::ComponentRegistry;
using engine::Value;

// A float field: numbers only.
template <class T>
void FloatField(ComponentRegistry::Builder<T>& builder, const char* name, float T::*member) {
    builder.Field(
        name,
        [member](T& c, const Value& v) {
            if (!v.IsNumber()) return false;
            c.*member = static_cast<float>(v.AsDouble());
            return true;
        },
        [member](const T& c) { return Value(c.*member); });
}

// An enumeration field: whole numbers from 0 to `last`.
template <class T, class C, class E>
void EnumField(ComponentRegistry::Builder<T>& builder, const char* name, E C::*member, int last) {
    builder.Field(
        name,
        [member, last](T& c, const Value& v) {
            const int64_t n = v.AsInt(-1);
            if (!v.IsNumber() || n < 0 || n > last) return false;
            c.*member = static_cast<E>(n);
            return true;
        },
        [member](const T& c) { return Value(static_cast<int>(c.*member)); });
}

void RegisterImageAnimation() {
    auto image = ComponentRegistry::Register<ImageAnimation>("ImageAnimation");
    image.Field("autoPlay", [](ImageAnimation& a, const Value& v) { a.autoPlay = v.AsBool(); return v.IsBool(); },
                [](const ImageAnimation& a) { return Value(a.autoPlay); });
    image.Field("isHiddenAtAwake",
                [](ImageAnimation& a, const Value& v) { a.isHiddenAtAwake = v.AsBool(); return v.IsBool(); },
                [](const ImageAnimation& a) { return Value(a.isHiddenAtAwake); });
    image.Field(
        "FPS",
        [](ImageAnimation& a, const Value& v) {
            a.frameAnimation.FPS = static_cast<float>(v.AsDouble());
            return v.IsNumber();
        },
        [](const ImageAnimation& a) { return Value(a.frameAnimation.FPS); });
    image.Field(
        "loopType",
        [](ImageAnimation& a, const Value& v) {
            const int64_t n = v.AsInt(-1);
            if (!v.IsNumber() || n < 0 || n > 2) return false;
            a.frameAnimation.loopType = static_cast<LoopType>(n);
            return true;
        },
        [](const ImageAnimation& a) { return Value(static_cast<int>(a.frameAnimation.loopType)); });
    EnumField(image, "endMode", &SpriteAnimation::endMode, 3);
}

// One event from its prefab form: {"state": "Body.Attack" or a hash, "msgFunction", "msgParams",
// "normalizedTime", "layer", "type", "name"}. False for a malformed entry.
bool AddPrefabEvent(AnimatorEventDatas& table, const Value& entry) {
    if (!entry.IsObject()) return false;
    const Value& state = entry["state"];
    const Value& function = entry["msgFunction"];
    if (!function.IsString() || !(state.IsString() || state.IsNumber())) return false;
    MsgEvent event;
    event.msgFunction = function.AsString();
    event.msgParams = entry["msgParams"].AsString();
    event.name = entry["name"].AsString();
    event.normalizedTime = static_cast<float>(entry["normalizedTime"].AsDouble());
    event.layer = static_cast<int>(entry["layer"].AsInt(-1));
    const int64_t type = entry["type"].AsInt(static_cast<int64_t>(AnimatorEventType::Msg));
    if (type < 0 || type > 2) return false;
    event.type = static_cast<AnimatorEventType>(type);
    const int hash =
        state.IsString() ? engine::Animator::StringToHash(state.AsString()) : static_cast<int>(state.AsInt());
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
            if (!v.IsArray()) return false;
            auto table = std::make_shared<AnimatorEventDatas>();
            for (const Value& entry : v.AsArray())
                if (!AddPrefabEvent(*table, entry)) return false;
            h.animatorEventData = std::move(table);
            return true;
        });
}

}  // namespace

void RegisterEffectsComponentTypes() {
    RegisterImageAnimation();
    RegisterAnimatorEventHandler();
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
    FloatField(drift, "duration", &CameraTween::duration);
    auto face = ComponentRegistry::Register<FaceControl>("FaceControl");
    FloatField(face, "eyeEmotionFps", &FaceControl::eyeEmotionFps);
    FloatField(face, "mouthEmotionFps", &FaceControl::mouthEmotionFps);
    ComponentRegistry::Register<RandomPlantAni>("RandomPlantAni")
        .Field("aniStr", [](RandomPlantAni& r, const Value& v) { r.aniStr = v.AsString(); return v.IsString(); },
               [](const RandomPlantAni& r) { return Value(r.aniStr); });
}

}  // namespace Corvane
