// The scripting host's bindings in one call.
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

void RegisterScriptingLibrary(lua::State& state) {
    RegisterLuaLoaderBindings(state);
    RegisterLuaManagerBindings(state);
    RegisterLuaHelperBindings(state);
    RegisterLuaBehaviourBindings(state);
    RegisterEventTriggerListenerBindings(state);
}

}  // namespace GameLogic
