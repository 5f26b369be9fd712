// Lua binding of Object.
#include "platform/engine/Object.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/engine/SceneManager.h"
#include "platform/lua/Binder.h"

namespace engine {

// Exposes Object to Lua with a readable and writable name, the instance id and the static
// destruction calls. Small lambdas adapt the C++ signatures, and the destroy calls forward to
// Object, so its checks apply to scripts as well.
void RegisterObjectBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Object>("Object")
        .AddProperty("name", [](const engine::Object& o) { return o.name(); },
                     [](engine::Object& o, std::string n) { o.set_name(std::move(n)); })
        .AddMethod("GetInstanceID", &engine::Object::GetInstanceID)
        .AddStaticFunction("Destroy", [](std::shared_ptr<engine::Object> o, std::optional<double> delay) {
            // A lambda does not inherit Object::Destroy's default argument, so an empty delay is
            // turned into 0 here, meaning the end of the frame.
            engine::Object::Destroy(o, delay.value_or(0));
        })
        .AddStaticFunction("DestroyImmediate", [](std::shared_ptr<engine::Object> o) { engine::Object::DestroyImmediate(o); })
        .AddStaticFunction("DontDestroyOnLoad", [](std::shared_ptr<GameObject> go) {
            // A null object is dropped here and never reaches SceneManager.
            if (go) engine::SceneManager::DontDestroyOnLoad(go);
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
