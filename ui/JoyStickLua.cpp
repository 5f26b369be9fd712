// Lua binding of JoyStick: scripts register functions f(sender, args) for begin, move and end;
// args.dir is the knob's unit direction.
#include "platform/engine/Behaviour.h"
#include "platform/lua/Binder.h"
#include "ui/JoyStick.h"
#include "ui/UiBindingsLua.h"

namespace GameLogic {

// Exposes JoyStick and its event arguments to scripts under the GameLogic namespace. Script
// functions arrive as callables and go through ScriptHandler, which supplies the HandlerRef that
// the C++ lists store. Begin, move and end keep the same order in both methods, since each
// position feeds its own list.
void RegisterJoyStickBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<JoyStickArgs>("JoyStickArgs")
        .AddField("dir", &JoyStickArgs::dir)
        .EndClass()
        .BeginClass<JoyStick, engine::Behaviour>("JoyStick")
        .AddStaticFunction("Inst", [] { return JoyStick::Inst(); })
        .AddField("radius", &JoyStick::radius)
        .AddField("offset", &JoyStick::offset)
        .AddField("hasMoving", &JoyStick::hasMoving)
        .AddField("viewPivot", &JoyStick::viewPivot)
        .AddField("pot", &JoyStick::pot)
        .AddMethod("RigisterJoyStickHandler",
                   [](JoyStick& s, engine::CallablePtr begin, engine::CallablePtr move, engine::CallablePtr end) {
                       s.RigisterJoyStickHandler(s.ScriptHandler(begin, true), s.ScriptHandler(move, true),
                                                 s.ScriptHandler(end, true));
                   })
        .AddMethod("UnRigisterJoyStickHandler",
                   [](JoyStick& s, engine::CallablePtr begin, engine::CallablePtr move, engine::CallablePtr end) {
                       // Removal compares references, so ScriptHandler has to give back the same
                       // HandlerRef here that it gave at registration; a new wrapper around the
                       // same function would match nothing. A null reference is skipped.
                       s.UnRigisterJoyStickHandler(s.ScriptHandler(begin, false), s.ScriptHandler(move, false),
                                                   s.ScriptHandler(end, false));
                   })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
