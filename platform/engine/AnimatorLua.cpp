// Lua binding of Animator, its state records and clips; the animator is also known to prefabs,
// which describe its controller.
#include "platform/engine/Animator.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

namespace {

// {"name": "...", "layers": [{"name": "Body", "defaultState": 0,
//   "states": [{"name": "Idle", "length": 1.5, "loop": true}, ...]}, ...]}
// Null for a malformed description.
std::shared_ptr<AnimatorController> ControllerFrom(const Value& v) {
    if (!v.IsObject() || !v["layers"].IsArray()) return nullptr;
    auto controller = std::make_shared<AnimatorController>(v["name"].IsString() ? v["name"].AsString() : "AnimatorController");
    for (const Value& layerValue : v["layers"].AsArray()) {
        if (!layerValue.IsObject() || !layerValue["states"].IsArray()) return nullptr;
        AnimatorControllerLayer layer;
        layer.name = layerValue["name"].AsString();
        layer.defaultState = static_cast<int>(layerValue["defaultState"].AsInt(0));
        for (const Value& stateValue : layerValue["states"].AsArray()) {
            if (!stateValue["name"].IsString()) return nullptr;
            const double length = stateValue["length"].AsDouble(0);
            if (length < 0) return nullptr;
            AnimatorControllerState state;
            state.name = stateValue["name"].AsString();
            if (length > 0)
                state.motion = std::make_shared<AnimationClip>(stateValue["clip"].IsString() ? stateValue["clip"].AsString() : state.name,
                                                               static_cast<float>(length), stateValue["loop"].AsBool());
            layer.states.push_back(std::move(state));
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

void RegisterAnimatorComponent() {
    ComponentRegistry::Register<Animator>("Animator")
        .Field("controller",
               [](Animator& a, const Value& v) {
                   auto controller = ControllerFrom(v);
                   if (!controller) return false;
                   a.set_runtimeAnimatorController(std::move(controller));
                   return true;
               })
        .Field("speed", [](Animator& a, const Value& v) { a.speed = static_cast<float>(v.AsDouble(1)); return v.IsNumber(); },
               [](const Animator& a) { return Value(a.speed); });
}

}  // namespace

void RegisterAnimatorBindings(lua::State& state) {
    RegisterAnimatorComponent();
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AnimationClip, Object>("AnimationClip")
        .AddFactory([](std::string name, float length, bool loop) {
            return std::make_shared<AnimationClip>(std::move(name), length, loop);
        })
        .AddField("length", &AnimationClip::length)
        .AddField("isLooping", &AnimationClip::isLooping)
        .EndClass()
        .BeginClass<AnimatorStateInfo>("AnimatorStateInfo")
        .AddReadOnlyField("fullPathHash", &AnimatorStateInfo::fullPathHash)
        .AddReadOnlyField("shortNameHash", &AnimatorStateInfo::shortNameHash)
        .AddReadOnlyField("normalizedTime", &AnimatorStateInfo::normalizedTime)
        .AddReadOnlyField("length", &AnimatorStateInfo::length)
        .AddReadOnlyField("loop", &AnimatorStateInfo::loop)
        .AddMethod("IsName", [](const AnimatorStateInfo& info, const std::string& name) {
            const int hash = Animator::StringToHash(name);
            return info.fullPathHash == hash || info.shortNameHash == hash;
        })
        .EndClass()
        .BeginClass<Animator, Behaviour>("Animator")
        .AddStaticFunction("StringToHash", [](const std::string& name) { return Animator::StringToHash(name); })
        .AddProperty("layerCount", &Animator::layerCount)
        .AddField("speed", &Animator::speed)
        .AddMethod("GetLayerIndex", [](const Animator& a, const std::string& name) { return a.GetLayerIndex(name); })
        .AddMethod("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo)
        .AddMethod("GetNextAnimatorStateInfo", &Animator::GetNextAnimatorStateInfo)
        .AddMethod("IsInTransition", &Animator::IsInTransition)
        // Play(name or hash [, layer [, normalizedTime]]): false when there is no such state.
        .AddMethod(
            "Play",
            [](Animator& a, const std::string& name, std::optional<int> layer, std::optional<float> time) {
                return a.Play(name, layer.value_or(-1), time.value_or(0));
            },
            [](Animator& a, int hash, std::optional<int> layer, std::optional<float> time) {
                return a.Play(hash, layer.value_or(-1), time.value_or(0));
            })
        .AddMethod("SetInteger", &Animator::SetInteger)
        .AddMethod("GetInteger", &Animator::GetInteger)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
