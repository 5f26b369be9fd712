// Lua binding of the update screen, and the registration of its component types (the screen,
// its message box and its progress bar) for prefabs, so that the publisher's prefab check and
// scripts know them as the client does.
#include "hotupdate/UpdatePanel.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/UpdateManager.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

void RegisterUpdatePanelBindings(lua::State& state) {
    UpdateManager::RegisterScreenComponents();
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<UpdatePanel, engine::Behaviour>("UpdatePanel")
        .AddField("autoRetryTimes", &UpdatePanel::autoRetryTimes)
        .AddField("updateType", &UpdatePanel::updateType)
        .AddField("WaitTime", &UpdatePanel::WaitTime)
        .AddMethod("BeginUpdatePlatform", [](UpdatePanel& p) { p.BeginUpdatePlatform(); })
        .AddMethod("OnUpdateFinish", [](UpdatePanel& p) { p.OnUpdateFinish(); })
        .AddMethod("UpdataLoading", [](UpdatePanel& p, float percent, bool reset) { p.UpdataLoading(percent, reset); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
