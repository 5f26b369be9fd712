/*
 * Builds a controller from a content description and gathers the clips its states hold. Parsing is
 * all or nothing: the first malformed layer or state returns null, and the partly built controller
 * is dropped.
 */
#include "platform/engine/AnimatorController.h"

#include <algorithm>

namespace engine {

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Clips are compared by pointer, not by name. FromDescription makes a new clip for each state,
    // so two states that both name "idle" there yield two entries.
    for (const auto& layer : layers)
        for (const auto& state : layer.states)
            if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end())
                clips.push_back(state.motion);
    return clips;
}

std::shared_ptr<AnimatorController> AnimatorController::FromDescription(const Value& v) {
    if (!v.IsObject() || !v["layers"].IsArray()) return nullptr;
    const Value& name = v["name"];
    auto controller = std::make_shared<AnimatorController>(name.IsString() ? name.AsString() : "AnimatorController");
    for (const Value& layerValue : v["layers"].AsArray()) {
        if (!layerValue.IsObject() || !layerValue["states"].IsArray()) return nullptr;
        AnimatorControllerLayer layer;
        layer.name = layerValue["name"].AsString();
        // The index is stored without a range check; Animator tests it against the layer's states
        // when the controller is set.
        layer.defaultState = static_cast<int>(layerValue["defaultState"].AsInt(0));
        for (const Value& stateValue : layerValue["states"].AsArray()) {
            if (!stateValue["name"].IsString()) return nullptr;
            const double length = stateValue["length"].AsDouble(0);
            if (length < 0) return nullptr;
            AnimatorControllerState state;
            state.name = stateValue["name"].AsString();
            const Value& clip = stateValue["clip"];
            // A length of 0 is accepted and leaves motion null, which Animator reads as length 0
            // and not looping; only a negative length is refused.
            if (length > 0)
                state.motion = std::make_shared<AnimationClip>(clip.IsString() ? clip.AsString() : state.name,
                                                               static_cast<float>(length), stateValue["loop"].AsBool());
            layer.states.push_back(std::move(state));
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

}  // namespace engine
