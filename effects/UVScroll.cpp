/*
 * Takes the renderer's material at Start and scrolls its light texture.
 */
#include "effects/UVScroll.h"

#include <cmath>

#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"

void UVScroll::Start() {
    if (auto renderer = GetComponent<engine::Renderer>()) material_ = renderer->material();
}

void UVScroll::Update() {
    // Keeps only the fraction: 0.4 at 3 seconds gives 1.2, stored as 0.2.
    offsetX = std::fmod(speedX * static_cast<float>(engine::Time::time()), 1.0f);
    if (material_) material_->SetTextureOffset("_LightTex", {offsetX, 0});
}
