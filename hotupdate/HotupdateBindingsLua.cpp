// The hot-update classes' bindings in one call.
#include "hotupdate/HotupdateBindingsLua.h"

namespace GameLogic {

void RegisterHotupdateLibrary(lua::State& state) {
    RegisterUpdateManagerBindings(state);
    RegisterUpdatePanelBindings(state);
    RegisterSliderCtrlBindings(state);
    RegisterVersionManagerBindings(state);
    RegisterResUpdateProgressBindings(state);
    RegisterGuildUpdateManagerBindings(state);
    RegisterDownLoadProgressBindings(state);
}

}  // namespace GameLogic
