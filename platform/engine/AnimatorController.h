#pragma once
// The state machine an animator plays: layers of named states, each playing one clip, and the
// state each layer starts in. A state's full path is "<layer name>.<state name>"; states are
// known by the hash of that path (Animator::StringToHash). Transitions are not modelled: states
// change through Animator::Play. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AssetReference.h"
#include "platform/engine/Object.h"

namespace engine {

struct AnimatorControllerState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;  // null: a state of length 0
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorControllerState> states;
    int defaultState = 0;
};

class AnimatorController : public Object {
public:
    AnimatorController() : Object("AnimatorController") {}
    explicit AnimatorController(std::string name) : Object(std::move(name)) {}

    // Every distinct clip its states play, in the order first met.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

    std::vector<AnimatorControllerLayer> layers;

    const char* TypeName() const override { return "AnimatorController"; }

    // A controller from its content description; null for a malformed one:
    // {"name": "...", "layers": [{"name": "Body", "defaultState": 0,
    //   "states": [{"name": "Idle", "length": 1.5, "loop": true, "clip": "idle"}, ...]}, ...]}
    // A state without a positive length plays no clip.
    static std::shared_ptr<AnimatorController> FromDescription(const Value& description);
};

// Content describes a controller in place (see FromDescription); copies share the controller.
template <>
struct ContentValue<std::shared_ptr<AnimatorController>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "AnimatorController"; }
    static bool From(const Value& v, std::shared_ptr<AnimatorController>& out, std::string* why) {
        if (v.IsNull() || v.IsRef()) return AssetReference<AnimatorController>::From(v, out, why);
        auto controller = AnimatorController::FromDescription(v);
        if (!controller) return (*why = R"({"layers": [{"name": ..., "states": [{"name": ...}, ...]}, ...]} expected)", false);
        out = std::move(controller);
        return true;
    }
    static Value To(const std::shared_ptr<AnimatorController>& c) { return AssetReference<AnimatorController>::To(c); }
};

}  // namespace engine
