/*
 * Slides the material's main texture with time, or does nothing without a material.
 */
#include "effects/UVMove.h"

#include "platform/engine/Time.h"

void UVMove::Update() {
    if (!Mat) return;
    const float time = static_cast<float>(engine::Time::time());
    Mat->SetTextureOffset("_MainTex", {time * XSpeed, time * YSpeed});
}
