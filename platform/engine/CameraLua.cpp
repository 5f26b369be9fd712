// Lua binding of Camera: its projection, what it draws into and the world/screen conversions.
#include "platform/engine/Camera.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterCameraBindings(lua::State& state) {
    lua::BindDescribed<Camera>(state);
}

}  // namespace engine
