// Lua binding of RawImage, made from its description.
#include "platform/engine/ui/RawImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterRawImageBindings(lua::State& state) { lua::BindDescribed<RawImage>(state); }

}  // namespace engine
