#pragma once
// What an animator event is for; only the name and value are used by the framework.

enum class AnimatorEventType { Effect = 0, CameraShake = 1, Msg = 2 };

// "Effect", "CameraShake", "Msg"; the number for any other value.
const char* AnimatorEventTypeName(AnimatorEventType type);
