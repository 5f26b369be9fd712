/*
 * Names event types and compares events field by field.
 */
#include "effects/MsgEvent.h"

#include <cmath>
#include <limits>

const char* AnimatorEventTypeName(AnimatorEventType type) {
    switch (type) {
        case AnimatorEventType::Effect: return "Effect";
        case AnimatorEventType::CameraShake: return "CameraShake";
        case AnimatorEventType::Msg: return "Msg";
    }
    return "?";
}

bool MsgEvent::IsEquals(const MsgEvent& other) const {
    // The tolerance is the smallest positive float, so times are in effect compared exactly:
    // neighbouring floats around 0.5 already differ.
    return layer == other.layer && type == other.type && name == other.name && msgFunction == other.msgFunction &&
           msgParams == other.msgParams &&
           std::fabs(normalizedTime - other.normalizedTime) <= std::numeric_limits<float>::denorm_min();
}
