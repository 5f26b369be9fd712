/*
 * Lets data set up an animator by registering a controller description and a speed as fields of
 * the component type. The description is turned into a complete controller before the animator
 * sees it, so a rejected one leaves the animator's current controller and playback in place.
 */
#include "platform/engine/AnimatorComponentType.h"

#include "platform/engine/Animator.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

namespace {

// {"name": "...", "layers": [{"name": "Body", "defaultState": 0,
//   "states": [{"name": "Idle", "length": 1.5, "loop": true}, ...]}, ...]}
// Null for a malformed description.
std::shared_ptr<AnimatorController> ControllerFrom(const Value& v) {
    if (!v.IsObject() || !v["layers"].IsArray()) return nullptr;
    // The controller's name is optional and falls back to a fixed one, whereas the list of layers
    // is required.
    const Value& name = v["name"];
    auto controller = std::make_shared<AnimatorController>(name.IsString() ? name.AsString() : "AnimatorController");
    for (const Value& layerValue : v["layers"].AsArray()) {
        if (!layerValue.IsObject() || !layerValue["states"].IsArray()) return nullptr;
        AnimatorControllerLayer layer;
        layer.name = layerValue["name"].AsString();
        // The range is not checked here; the animator leaves a layer without a state when the
        // index does not fit.
        layer.defaultState = static_cast<int>(layerValue["defaultState"].AsInt(0));
        for (const Value& stateValue : layerValue["states"].AsArray()) {
            if (!stateValue["name"].IsString()) return nullptr;
            const double length = stateValue["length"].AsDouble(0);
            // One bad state rejects the whole description, not just its own layer.
            if (length < 0) return nullptr;
            AnimatorControllerState state;
            state.name = stateValue["name"].AsString();
            const Value& clip = stateValue["clip"];
            // Length 0 means no clip at all, so "loop" and "clip" have no effect then. Otherwise
            // the clip takes the state's name unless "clip" gives one. Each state gets its own
            // clip object, even when two states give the same clip name.
            if (length > 0)
                state.motion = std::make_shared<AnimationClip>(clip.IsString() ? clip.AsString() : state.name,
                                                               static_cast<float>(length), stateValue["loop"].AsBool());
            layer.states.push_back(std::move(state));
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

}  // namespace

void RegisterAnimatorComponentType() {
    ComponentRegistry::Register<Animator>("Animator")
        .Field("controller",
               [](Animator& a, const Value& v) {
                   auto controller = ControllerFrom(v);
                   if (!controller) return false;
                   // Setting the controller also starts each layer in its default state at time 0.
                   a.set_runtimeAnimatorController(std::move(controller));
                   return true;
               })
        .Field("speed",
               [](Animator& a, const Value& v) {
                   a.speed = static_cast<float>(v.AsDouble(1));
                   return v.IsNumber();
               },
               [](const Animator& a) { return Value(a.speed); });
}

}  // namespace engine
