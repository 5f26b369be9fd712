/*
 * Awake collects the renderers once, sorted by order, and Apply renumbers them each frame from
 * that list. Renderers added later are not picked up.
 */
#include "ui/UIEffect.h"

#include <algorithm>
#include <climits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/ui/Canvas.h"

namespace GameLogic {

void UIEffect::Awake() {
    renderers_ = gameObject()->GetComponentsInChildren<engine::Renderer>(true);
    std::stable_sort(renderers_.begin(), renderers_.end(),
                     [](const auto& a, const auto& b) { return a->sortingOrder < b->sortingOrder; });
}

engine::Canvas* UIEffect::FindCanvas() {
    if (!canvas_ || canvas_->IsDestroyed()) canvas_ = gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas_.get();
}

void UIEffect::Apply() {
    engine::Canvas* canvas = FindCanvas();
    if (!canvas) return;
    long highest = static_cast<long>(INT_MIN) - 1;  // below every order
    int rank = 0;
    for (const auto& r : renderers_) {
        if (!r || r->IsDestroyed()) continue;
        // Orders 0, 0, 5 under a canvas at 10 with offset 0 become 11, 11, 12. The next run reads
        // those and gets the same ranks, so repeating it is stable.
        if (r->sortingOrder > highest) {
            highest = r->sortingOrder;
            ++rank;
        }
        r->sortingOrder = canvas->sortingOrder() + rank + offset;
    }
}

}  // namespace GameLogic
