#pragma once
// An animation asset as the animator needs it: a name, a length in seconds and whether it
// loops. No curves are evaluated. Main thread only.

#include <string>

#include "platform/engine/Object.h"

namespace engine {

class AnimationClip : public Object {
public:
    AnimationClip() : Object("AnimationClip") {}
    AnimationClip(std::string name, float length, bool isLooping)
        : Object(std::move(name)), length(length), isLooping(isLooping) {}

    float length = 0;
    bool isLooping = false;

    const char* TypeName() const override { return "AnimationClip"; }
};

}  // namespace engine
