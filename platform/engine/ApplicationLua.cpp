// Lua binding of Application.
#include "platform/engine/Application.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Publishes Application to Lua as a class inside the engine namespace. The three path properties
// and version go through lambdas because a lambda without a stated return type returns by value,
// so the binder receives a string of its own instead of the reference the accessor returns.
// targetFrameRate is the one property registered with a setter; the others are given a getter
// alone.
void RegisterApplicationBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::Application>("Application")
        .AddStaticProperty("dataPath", [] { return engine::Application::dataPath(); })
        .AddStaticProperty("persistentDataPath", [] { return engine::Application::persistentDataPath(); })
        .AddStaticProperty("streamingAssetsPath", [] { return engine::Application::streamingAssetsPath(); })
        .AddStaticProperty("platform", &engine::Application::platform)
        .AddStaticProperty("isEditor", &engine::Application::isEditor)
        .AddStaticProperty("isMobilePlatform", &engine::Application::isMobilePlatform)
        .AddStaticProperty("internetReachability", &engine::Application::internetReachability)
        .AddStaticProperty("targetFrameRate", &engine::Application::targetFrameRate,
                           &engine::Application::set_targetFrameRate)
        .AddStaticProperty("version", [] { return engine::Application::version(); })
        .AddStaticFunction("OpenURL", &engine::Application::OpenURL)
        .AddStaticFunction("Quit", &engine::Application::Quit)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
