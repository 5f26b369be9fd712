// The app/ classes' bindings in one call, in the order their base classes need.
#include "app/AppBindingsLua.h"

namespace GameLogic {

void RegisterAppLibrary(lua::State& state) {
    RegisterGameEventBindings(state);
    RegisterGlobalEventBindings(state);
    RegisterAppConstBindings(state);
    RegisterUtilBindings(state);
    RegisterConvertUtilBindings(state);
    RegisterDateUtilsBindings(state);
    RegisterGameManagerBindings(state);
    RegisterConfigManagerBindings(state);
    RegisterSceneControllerBindings(state);
    RegisterGameObjectPoolBindings(state);
    RegisterObjectPoolManagerBindings(state);
    RegisterSimplePoolBindings(state);
    RegisterFileToCRC32Bindings(state);
}

}  // namespace GameLogic
