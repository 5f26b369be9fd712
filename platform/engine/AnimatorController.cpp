/*
 * Lists a controller's clips by comparing pointers, not names, so separate clips that share a name
 * are each listed; states without a clip are passed over.
 */
#include "platform/engine/AnimatorController.h"

#include <algorithm>

namespace engine {

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& layer : layers)
        for (const auto& state : layer.states)
            if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end())
                clips.push_back(state.motion);
    return clips;
}

}  // namespace engine
