#pragma once
// The game manager: a behaviour singleton on its own persistent object that runs a list of
// per-frame callbacks (UpdateAction) and keeps the logged-in user's id for the scripts. It also
// hosts the framework's own waiting routines (packaged-version reads).
// Seam: when destroyed it must unload the socket layer and close the Lua state, which live in
// higher layers; the composition root installs that tear-down in destroyHandler.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/Seam.h"
#include "app/BehaviourSingleton.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class GameManager : public GameCore::BehaviourSingleton<GameManager> {
public:
    // Appends a callback to UpdateAction; null is ignored. The same callback may be added twice
    // and then runs twice per frame.
    void AddUpdateEvent(engine::CallablePtr callback);
    // Removes the most recently added occurrence (compared with Callable::Equals); null or a
    // callback not in the list does nothing.
    void RemoveUpdateEvent(const engine::CallablePtr& callback);
    size_t UpdateEventCount() const { return UpdateAction.size(); }

    const std::string& GetUid() const { return uid; }
    void SetUid(std::string value) { uid = std::move(value); }

    // Kept for scripts; they do nothing.
    void Restart() {}
    void Reset() {}

    // Seam: called when the game manager is destroyed (the socket and Lua tear-down).
    static GameCore::Seam<void()> destroyHandler;
    // Runs destroyHandler once for this manager: OnDestroy calls it, and the Lua manager calls
    // it before closing its state at quit, so the socket layer is unloaded while the scripts
    // still run whichever of the two objects goes first.
    void TearDown();

    const char* TypeName() const override { return "GameManager"; }

    std::vector<engine::CallablePtr> UpdateAction;
    std::string uid;

    static void Describe(auto& d) {
        using G = GameManager;
        d.Class("GameLogic.GameManager",
                "The persistent host of per-frame script callbacks and script routines",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the game manager, nil before start-up",
                         [] { return GameManager::Instance(); });
        d.Method("AddUpdateEvent", "adds a script function called every frame", &G::AddUpdateEvent);
        d.Method("RemoveUpdateEvent", "removes the latest occurrence of a per-frame function",
                 &G::RemoveUpdateEvent);
        d.Method("GetUid", "the stored user id", [](const GameManager& g) { return g.GetUid(); });
        d.Method("SetUid", "stores the user id", &G::SetUid);
        d.Method("Restart", "kept for scripts; does nothing", &G::Restart);
        d.Method("Reset", "kept for scripts; does nothing", &G::Reset);
        d.Field("uid", "the stored user id", &G::uid);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool tornDown_ = false;
};

}  // namespace GameLogic
