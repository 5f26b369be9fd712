#pragma once
// Scene switching for the scripts: loads a scene by name (replacing the loaded one) and calls
// the script's callback at once, without waiting for the new scene's objects. A plain
// singleton; main thread only.

#include <string>

#include "app/LuaArgs.h"
#include "app/Singleton.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class SceneController : public GameCore::Singleton<SceneController> {
public:
    // Inside a frame the engine performs the load at the end of the frame, so `func` runs
    // before the new scene exists. A null func is skipped.
    void LoadScene(const std::string& name, const engine::CallablePtr& func = nullptr);

    static void Describe(auto& d) {
        d.Class("GameLogic.SceneController", "Scene loads with a completion callback");
        d.StaticReadOnly("Instance", "the scene controller",
                         [] { return Shared(SceneController::Instance()); });
        d.Method("LoadScene", "loads a scene by name, then calls the function (when given)",
                 [](SceneController& s, const std::string& name, engine::CallablePtr func) {
                     s.LoadScene(name, func);
                 });
    }
};

}  // namespace GameLogic
