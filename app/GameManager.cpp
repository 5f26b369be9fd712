/*
 * Runs a list of callbacks once per frame and fires the tear-down seam when the manager goes away.
 * AddUpdateEvent and RemoveUpdateEvent edit UpdateAction, and Update works through a copy of it.
 * OnDestroy and outside callers meet in TearDown, where tornDown_ lets only the first call reach
 * destroyHandler.
 */
#include "app/GameManager.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace GameLogic {
namespace {

bool SameCallable(const engine::CallablePtr& a, const engine::CallablePtr& b) {
    return a == b || (a && b && a->Equals(*b));
}

}  // namespace

GameCore::Seam<void()> GameManager::destroyHandler{"GameManager.destroyHandler"};

void GameManager::AddUpdateEvent(engine::CallablePtr callback) {
    if (!callback) return;
    UpdateAction.push_back(std::move(callback));
}

void GameManager::RemoveUpdateEvent(const engine::CallablePtr& callback) {
    if (!callback) return;
    for (auto it = UpdateAction.rbegin(); it != UpdateAction.rend(); ++it) {
        if (SameCallable(*it, callback)) {
            // base() of a reverse iterator points one element further on, so stepping once before
            // converting lands on the matched element itself.
            UpdateAction.erase(std::next(it).base());
            return;
        }
    }
}

void GameManager::Awake() {
    if (gameObject()) engine::SceneManager::DontDestroyOnLoad(*gameObject());
}

void GameManager::Update() {
    if (UpdateAction.empty()) return;
    // A snapshot: callbacks may add or remove callbacks while the list runs.
    const std::vector<engine::CallablePtr> snapshot = UpdateAction;
    // A callback removed during this pass still gets its call this frame, and one added during it
    // waits for the next frame.
    for (const auto& callback : snapshot) {
        if (callback && callback->IsValid()) callback->Call({});
    }
}

void GameManager::OnDestroy() {
    BehaviourSingleton<GameManager>::OnDestroy();
    TearDown();
}

void GameManager::TearDown() {
    if (tornDown_) return;
    // Set before the call, so a handler that leads back here returns at once.
    tornDown_ = true;
    destroyHandler();
}

}  // namespace GameLogic
