// Lua binding of the update screen and its message box, and the registration of the screen's
// component types (the screen, its message box and its progress bar) for prefabs, so that the
// publisher's prefab check and scripts know them as the client does.
#include "hotupdate/UpdatePanel.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/SliderCtrl.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/UpdateMsgBox.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterUpdatePanelBindings(lua::State& state) {
    UpdateManager::RegisterScreenComponents();
    lua::BindDescribed<UpdateMsgBox>(state);
    lua::BindDescribed<UpdatePanel>(state);
}

}  // namespace GameLogic
