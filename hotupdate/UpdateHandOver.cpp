/*
 * Carries start-up over to the application when no screen does it, as one coroutine on a temporary
 * scene object. Begin stores the callback, Start launches Run, and Run goes through its waits in
 * order before releasing the object.
 */
#include "hotupdate/UpdateHandOver.h"

#include <memory>

#include "app/StartUpWaits.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "resources/GlobalResLoader.h"

namespace GameLogic {

namespace {
constexpr int GAME_START_READY = 2;
constexpr double HAND_OVER_DELAY = 0.2;
}  // namespace

void UpdateHandOver::Begin(std::function<void()> startUp) {
    auto object = engine::GameObject::Create("UpdateHandOver");
    auto handOver = object->AddComponent<UpdateHandOver>();
    handOver->startUp_ = std::move(startUp);
}

void UpdateHandOver::Start() { StartCoroutine(Run()); }

engine::Routine UpdateHandOver::Run() {
    engine::Debug::Log("[UpdateManager] waiting for the platform SDK (gameStart = 2)");
    {
        ScopedStartUpWait wait("the platform SDK's initialisation answer (stored preference gameStart = 2)");
        co_await engine::WaitUntil{[] { return engine::PlayerPrefs::GetInt("gameStart") == GAME_START_READY; }};
    }

    auto preload = std::make_shared<GlobalResLoader>();
    bool preloaded = false;
    preload->LoadGlobalRes([&preloaded] { preloaded = true; });
    {
        ScopedStartUpWait wait("the global resources to preload (InitResConfig)");
        // Either signal ends the wait: the completion callback or the loader's own finished state.
        co_await engine::WaitUntil{[&] { return preloaded || preload->IsLoadFinish(); }};
    }
    engine::Debug::Log("[UpdateManager] global resources preloaded");

    co_await engine::WaitForSeconds{HAND_OVER_DELAY};
    // The callback moves into a local because destroying the object also ends the behaviour that
    // owns startUp_; from here on only the local is used.
    auto startUp = std::move(startUp_);
    startUp_ = nullptr;
    if (auto* object = gameObject()) engine::Object::Destroy(object->SharedFromThis());
    if (startUp) startUp();
}

}  // namespace GameLogic
