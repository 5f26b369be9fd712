// Lua binding of WWWUtils (global; its members: WWWUtils::Describe) and of the request routine
// it returns, an opaque handle scripts only pass back to StopWWWCoroutine.
#include "network/NetworkBindingsLua.h"
#include "network/WWWUtils.h"
#include "platform/engine/Coroutine.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterWWWUtilsBindings(lua::State& state) {
    {
        // The routine is an engine class with no members for scripts: bound by name only.
        lua::Binder binder(state);
        lua::LuaDescriber<engine::Coroutine> routine(binder);
        routine.Class("WWWRoutine", "a running web request");
        routine.Finish();
    }
    lua::BindDescribed<WWWUtils>(state);
}

}  // namespace GameLogic
