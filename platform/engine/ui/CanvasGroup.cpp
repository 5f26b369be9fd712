/*
 * Folds the enabled groups from an object upwards into one answer: the two flags stop at the first
 * group that says no, while alpha multiplies through.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

// Visits the enabled groups from the object upwards; fn returns false to stop.
template <class Fn>
void ForEachGroup(const GameObject* object, Fn fn) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // The flag is tested after the visit, so a group that ignores its parents still counts
            // itself.
            if (!fn(*group) || group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    // The assignment is also the return value, so a false is stored and ends the walk at once.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject* object) {
    float alpha = 1;
    // Two groups of alpha 0.5 give 0.25; no groups give 1.
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine
