// Lua binding of LoopList: what a script reads and drives on a list it found on a screen.
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaDescriber.h"
#include "ui/LoopList.h"
#include "ui/UiBindingsLua.h"

namespace GameLogic {

void RegisterLoopListBindings(lua::State& state) { lua::BindDescribed<LoopList>(state); }

}  // namespace GameLogic
