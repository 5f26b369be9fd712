// The app/ classes' bindings in one call, in the order their base classes need.
#include "app/AppBindingsLua.h"

namespace GameLogic {

void RegisterAppBindings(lua::State& state) {
    RegisterGameEventBindings(state);
    RegisterGlobalEventBindings(state);
    RegisterAppConstBindings(state);
    RegisterUtilBindings(state);
    RegisterConvertUtilBindings(state);
    RegisterDateUtilsBindings(state);
    RegisterGameManagerBindings(state);
    RegisterConfigManagerBindings(state);
    RegisterSceneControllerBindings(state);
    RegisterPoolBindings(state);
    RegisterFileToCRC32Bindings(state);
}

}  // namespace GameLogic
