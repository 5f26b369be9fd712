// Lua binding of JoyStick: scripts register functions f(sender, args) for begin, move and end;
// args.dir is the knob's unit direction.
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaDescriber.h"
#include "ui/JoyStick.h"
#include "ui/UiBindingsLua.h"

namespace GameLogic {

void RegisterJoyStickBindings(lua::State& state) {
    lua::BindDescribed<JoyStickArgs>(state);
    lua::BindDescribed<JoyStick>(state);
}

}  // namespace GameLogic
