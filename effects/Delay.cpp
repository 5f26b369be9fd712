/*
 * Hides parts of an object at start and brings back the same parts after a wait. Hide records each
 * graphic and child it switches off, and Show walks only those records, so Hide has to run first.
 */
#include "effects/Delay.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"

void Delay::Start() {
    Hide();
    StartCoroutine(ShowAfterDelay());
}

engine::Routine Delay::ShowAfterDelay() {
    co_await engine::WaitForSeconds{delayTime};
    Show();
}

void Delay::Hide() {
    if (!gameObject()) return;
    for (const auto& graphic : gameObject()->GetComponents<engine::Graphic>()) {
        // Graphics already disabled are not recorded, so Show leaves them off.
        if (!graphic->enabled()) continue;
        graphic->set_enabled(false);
        hiddenGraphics_.push_back(graphic);
    }
    // A copy: deactivating runs behaviours that might re-parent.
    const auto children = transform()->childObjects();
    for (const auto& child : children) {
        if (!child->activeSelf()) continue;
        child->SetActive(false);
        hiddenChildren_.push_back(child);
    }
}

void Delay::Show() {
    // Held weakly, so whatever is destroyed during the wait is skipped.
    for (const auto& weak : hiddenGraphics_)
        if (auto graphic = weak.lock(); engine::IsAlive(graphic)) graphic->set_enabled(true);
    for (const auto& weak : hiddenChildren_)
        if (auto child = weak.lock(); engine::IsAlive(child)) child->SetActive(true);
    hiddenGraphics_.clear();
    hiddenChildren_.clear();
}
