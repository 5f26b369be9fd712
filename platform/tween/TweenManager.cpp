/*
 * Holds the tweens in one process-wide list and runs them from a frame hook that is installed when
 * a tween is handed over. Kill only marks a tween; the list lets go of it later in DropKilled,
 * which closes the frame pass and each kill or complete call. Callbacks may call back in here at
 * any point, so both the frame pass and ForMatching loop over copies of the list that keep their
 * tweens alive.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"

namespace tween {
namespace {

struct State {
    std::vector<std::shared_ptr<Tween>> tweens;
    int hookId = 0;
};

State& S() {
    static State state;
    return state;
}

void EnsureInstalled() {
    State& s = S();
    // The id outlives an engine reset because the state is static, so a non-zero id alone does not
    // prove that the hook still exists.
    if (s.hookId != 0 && engine::Engine::HasFrameHook(s.hookId)) return;
    // No hook: first use, or the engine was reset and took the scene's objects with it.
    s.tweens.clear();
    s.hookId = engine::Engine::AddFrameHook(engine::FrameStage::Update, [] {
        TweenManager::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    });
}

void DropKilled() {
    auto& list = S().tweens;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& t) { return !t->isActive(); }), list.end());
}

// Applies fn to every held tween matching the filter; returns how many matched.
int ForMatching(const std::function<bool(const Tween&)>& match, const std::function<void(Tween&)>& fn) {
    std::vector<std::shared_ptr<Tween>> hits;
    for (const auto& t : S().tweens)
        if (t->isActive() && match(*t)) hits.push_back(t);
    // The hits are gathered first because fn may fire callbacks that change the list. The count
    // returned is fixed at that point, even if one hit's callback kills another.
    for (const auto& t : hits) fn(*t);
    DropKilled();
    return static_cast<int>(hits.size());
}

}  // namespace

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    // Must come before the push_back: installing the hook clears the list and would drop the new
    // tween.
    EnsureInstalled();
    tween->bornFrame_ = engine::Time::frameCount();
    S().tweens.push_back(tween);
}

void TweenManager::Detach(const Tween* tween) {
    auto& list = S().tweens;
    list.erase(std::remove_if(list.begin(), list.end(), [tween](const auto& t) { return t.get() == tween; }),
               list.end());
}

void TweenManager::Update(double scaledDt, double unscaledDt) {
    const int64_t frame = engine::Time::frameCount();
    // A copy: callbacks may create, kill or sequence tweens while the pass runs.
    const std::vector<std::shared_ptr<Tween>> pass = S().tweens;
    for (const auto& t : pass) {
        // A tween added in frame 10 is passed over in frame 10 and advanced in frame 11. When
        // Update is called directly outside a frame, the skip does not apply.
        if (t->bornFrame_ == frame && engine::Engine::IsInFrame()) continue;
        // An earlier callback in this pass may have put the tween into a sequence. The copy still
        // holds it, and advancing it here as well would move it twice.
        if (t->inSequence()) continue;
        t->Advance(t->updatesUnscaled() ? unscaledDt : scaledDt);
    }
    DropKilled();
}

int TweenManager::Kill(const void* targetKey, bool complete) {
    // Tweens without a target have a null key, so a null argument would otherwise match all of
    // them.
    if (!targetKey) return 0;
    return ForMatching([targetKey](const Tween& t) { return t.targetKey() == targetKey; },
                       [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::KillById(const std::string& id, bool complete) {
    return ForMatching([&id](const Tween& t) { return t.id() == id; }, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(const void* targetKey) {
    if (!targetKey) return 0;
    return ForMatching([targetKey](const Tween& t) { return t.targetKey() == targetKey; },
                       [](Tween& t) { t.Complete(); });
}

int TweenManager::CompleteById(const std::string& id) {
    return ForMatching([&id](const Tween& t) { return t.id() == id; }, [](Tween& t) { t.Complete(); });
}

int TweenManager::KillAll() {
    return ForMatching([](const Tween&) { return true; }, [](Tween& t) { t.Kill(false); });
}

// Paused tweens do not count here, though ActiveCount includes them.
bool TweenManager::IsTweening(const void* targetKey) {
    for (const auto& t : S().tweens)
        if (t->isActive() && t->isPlaying() && t->targetKey() == targetKey) return true;
    return false;
}

int TweenManager::ActiveCount() {
    int n = 0;
    for (const auto& t : S().tweens) n += t->isActive() ? 1 : 0;
    return n;
}

}  // namespace tween
