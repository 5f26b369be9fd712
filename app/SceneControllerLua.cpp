// Lua bindings of SceneController (scene loads with a completion callback).
#include "app/SceneController.h"

#include "app/AppBindingsLua.h"
#include "app/LuaArgs.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Binds the singleton as the static property Instance, looked up again at each read and wrapped by
// Shared because Instance() returns a raw pointer.
void RegisterSceneControllerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<SceneController>("SceneController")
        .AddStaticProperty("Instance", [] { return Shared(SceneController::Instance()); })
        .AddMethod("LoadScene", [](SceneController& s, const std::string& name, engine::CallablePtr func) {
            // func may be null here; LoadScene tests it before calling.
            s.LoadScene(name, func);
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
