#pragma once
// One animator event: when its state passes `normalizedTime` on `layer` (-1: every layer), the
// script function named `msgFunction` is called with the text `msgParams`.

#include <string>

#include "effects/AnimatorEventType.h"

struct MsgEvent {
    std::string msgFunction;
    std::string msgParams;
    AnimatorEventType type = AnimatorEventType::Msg;
    std::string name;
    int layer = -1;
    float normalizedTime = 0;

    // Same layer, type, name, function and text, and the same time.
    bool IsEquals(const MsgEvent& other) const;
};
