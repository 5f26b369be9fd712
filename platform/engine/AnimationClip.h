#pragma once
// An animation asset as the animator needs it: a name, a length in seconds and whether it
// loops. No curves are evaluated. Main thread only.

#include <string>

#include <memory>

#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        d.Class("engine.AnimationClip", "A named motion of some length that an animator state plays", BaseClass<Object>);
        d.Factory("a clip from its name, length in seconds and whether it loops", [](std::string name, float length, bool loop) {
            return std::make_shared<AnimationClip>(std::move(name), length, loop);
        });
        d.Field("length", "seconds", &AnimationClip::length);
        d.Field("isLooping", "plays again from the start at its end", &AnimationClip::isLooping);
    }
};

}  // namespace engine
