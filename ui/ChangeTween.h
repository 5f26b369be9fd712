/*
 * Holds the settings of one animation step and describes them to the script binding; nothing here
 * runs an animation. Steps live by value in an ordered list that ChangeTweenValue converts to and
 * from prefab data, and their order matters because a step's sequeueType is relative to the one
 * before it. The changeType decides whether the vector pair or the float pair supplies the start
 * and end values.
 */
#pragma once
// One configured step of a panel's opening animation: what to animate on which object, from
// and to which values, for how long, with which easing, delay and repeats, and whether it
// follows the previous step or runs with it. Plain record.

#include <memory>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

// Step lists store these numbers rather than the names, so renumbering changes what existing
// prefabs animate: a stored 4 means Scale.
enum class ChangeType {
    Move = 0, LocalMove = 1, EulerAngles = 2, LocalEulerAngles = 3, Scale = 4, Shake = 5, Fade = 6, Color = 7,
    FadeChild = 8,
};
enum class SequeueType { Append = 0, Insert = 1 };

struct ChangeTween {
    engine::Vector3 initV3;
    float initFloat = 0;
    bool isInit = true;
    // A shake packs three settings into one vector: (10, 20, 90) means strength 10, 20 vibrations
    // and randomness 90.
    engine::Vector3 changeV3;  // for a shake: strength, vibration count, randomness
    float changeFloat = 0;
    float duration = 0;
    float delay = 0;
    tween::Easing curveType = tween::Easing::Linear;
    ChangeType changeType = ChangeType::Move;
    SequeueType sequeueType = SequeueType::Append;
    int loop = 0;
    tween::LoopType loopType = tween::LoopType::Restart;
    // This is an owning reference, so a step keeps its target object's memory alive, and copies of
    // the step share the same target.
    std::shared_ptr<engine::GameObject> targetObj;  // the panel itself when null

    // The quoted names are what scripts use, independent of the C++ identifiers. The enumeration
    // lists are written by hand, so a new enumerator stays unknown to scripts until it is added
    // here.
    static void Describe(auto& d) {
        using C = ChangeTween;
        d.Class("ChangeTween", "One step of a panel's opening animation");
        d.Enumeration("ChangeType", "what a step animates",
                      engine::Values<ChangeType>{{"Move", ChangeType::Move}, {"LocalMove", ChangeType::LocalMove},
                                                 {"EulerAngles", ChangeType::EulerAngles},
                                                 {"LocalEulerAngles", ChangeType::LocalEulerAngles},
                                                 {"Scale", ChangeType::Scale}, {"Shake", ChangeType::Shake},
                                                 {"Fade", ChangeType::Fade}, {"Color", ChangeType::Color},
                                                 {"FadeChild", ChangeType::FadeChild}});
        d.Enumeration("SequeueType", "after the previous step or together with it",
                      engine::Values<SequeueType>{{"Append", SequeueType::Append}, {"Insert", SequeueType::Insert}});
        // Each call creates a separate record, so changing one step leaves the others at their
        // defaults.
        d.Factory("a step with the defaults", [] { return std::make_shared<ChangeTween>(); });
        d.Field("initV3", "start value of vector steps", &C::initV3);
        d.Field("initFloat", "start transparency of fade steps", &C::initFloat);
        d.Field("isInit", "apply the start value when the sequence is built (else when the step starts)", &C::isInit);
        d.Field("changeV3", "end value of vector steps; for a shake: strength, vibration count, randomness", &C::changeV3);
        d.Field("changeFloat", "end transparency of fade steps", &C::changeFloat);
        d.Field("duration", "seconds the step runs", &C::duration);
        d.Field("delay", "seconds before the step, when above 0", &C::delay);
        d.Field("curveType", "easing curve (the tweening library's number)", &C::curveType);
        d.Field("changeType", "what the step animates", &C::changeType);
        d.Field("sequeueType", "after the previous step or together with it", &C::sequeueType);
        d.Field("loop", "repeat count, when not 0", &C::loop);
        d.Field("loopType", "how repeats run: Restart 0, Yoyo 1, Incremental 2", &C::loopType);
        d.Field("targetObj", "the object animated; the panel itself when none", &C::targetObj);
    }
};
