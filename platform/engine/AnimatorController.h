#pragma once
// The state machine an animator plays: layers of named states, each playing one clip, and the
// state each layer starts in. A state's full path is "<layer name>.<state name>"; states are
// known by the hash of that path (Animator::StringToHash). Transitions are not modelled: states
// change through Animator::Play. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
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
};

}  // namespace engine
