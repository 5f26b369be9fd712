/*
 * Splits the state list once at Start, then replays a random entry whenever layer 0 finishes.
 */
#include "effects/RandomPlantAni.h"

#include <sstream>

#include "app/Util.h"
#include "platform/engine/Animator.h"

void RandomPlantAni::Start() {
    names_.clear();
    std::stringstream text(aniStr);
    // Names are not trimmed: "a, b" yields "a" and " b".
    for (std::string name; std::getline(text, name, ',');) names_.push_back(name);
    PlayRandom();
}

void RandomPlantAni::PlayRandom() {
    auto animator = GetComponent<engine::Animator>();
    if (!animator || names_.empty()) return;
    // The pick indexes names_ unchecked, so it must stay below the size.
    const int pick = GameLogic::Util::Random(0, static_cast<int>(names_.size()));
    animator->Play(names_[static_cast<size_t>(pick)], -1, 0);
}

void RandomPlantAni::FixedUpdate() {
    auto animator = GetComponent<engine::Animator>();
    if (!animator) return;
    if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) PlayRandom();
}
