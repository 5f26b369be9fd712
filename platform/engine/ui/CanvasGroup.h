#pragma once
// Alpha, interactivity and hit-testing of a whole UI subtree. Groups multiply along the
// hierarchy up to one with ignoreParentGroups. A group with blocksRaycasts false lets the
// pointer pass through its subtree to whatever lies below. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void set_alpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the enabled groups on the object and its ancestors.
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);
    static float CombinedAlpha(const GameObject* object);

    const char* TypeName() const override { return "CanvasGroup"; }

    static void Describe(auto& d) {
        d.Class("engine.CanvasGroup", "Alpha, interactivity and hit-testing of a UI subtree", BaseClass<Behaviour>);
        d.Configured("alpha", "opacity of the subtree, 0..1", &CanvasGroup::alpha, &CanvasGroup::set_alpha);
        d.Configured("interactable", "widgets below accept input", &CanvasGroup::interactable);
        d.Configured("blocksRaycasts", "the pointer can hit the subtree", &CanvasGroup::blocksRaycasts);
        d.Configured("ignoreParentGroups", "groups above do not affect this one", &CanvasGroup::ignoreParentGroups);
    }

private:
    float alpha_ = 1;
};

}  // namespace engine
