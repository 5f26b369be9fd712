#include "effects/Wind.h"

void Wind::OnEnable() {
    // A gust still blowing from an earlier enable gives way to the new one.
    if (gust_) StopCoroutine(gust_);
    SetSpeed(maxSpeed);
    gust_ = StartCoroutine(Calm());
}

engine::Routine Wind::Calm() {
    co_await engine::WaitForSeconds{duration};
    SetSpeed(minSpeed);
    set_enabled(false);
}

void Wind::SetSpeed(float speed) {
    for (const auto& material : materials)
        if (material) material->SetFloat("_Speed", speed);
}
