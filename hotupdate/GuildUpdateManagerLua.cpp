// Lua binding of the background download: old-user test, queue moves, waits, recording.
#include "hotupdate/GuildUpdateManager.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Exposes the manager to scripts under GameLogic.GuildUpdateManager. Most entries bind the C++
// method directly; lambdas stand in where the signature does not suit a script. SaveBundleToJson
// is bound without its list parameter, so scripts can save only the recorded names. The calls that
// report finished downloads, OnSingleFileFinished and DoDownload, are not bound. The property
// customUpdate can be read and written and shares its field with SetCustom, while oldUserUpdate
// has a getter only.
void RegisterGuildUpdateManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<GuildUpdateManager>("GuildUpdateManager")
        .AddStaticProperty("Instance", [] { return GuildUpdateManager::Instance(); })
        .AddMethod("BeginUpdatePlatform", &GuildUpdateManager::BeginUpdatePlatform)
        .AddMethod("IsOldUser", &GuildUpdateManager::IsOldUser)
        .AddMethod("IsDownloadFinish", &GuildUpdateManager::IsDownloadFinish)
        .AddMethod("GetABName", &GuildUpdateManager::GetABName)
        .AddMethod("IsGuildBundle", &GuildUpdateManager::IsGuildBundle)
        .AddMethod("SetGuildMap", &GuildUpdateManager::SetGuildMap)
        .AddMethod("ChangeDown", &GuildUpdateManager::ChangeDown)
        .AddMethod("MoveThredad", &GuildUpdateManager::MoveThredad)
        .AddMethod("AddBundle", &GuildUpdateManager::AddBundle)
        .AddMethod("SaveBundleToJson", [](GuildUpdateManager& m) { m.SaveBundleToJson(nullptr); })
        .AddMethod("BeginAllUpdate", &GuildUpdateManager::BeginAllUpdate)
        .AddMethod("getABFullPath", &GuildUpdateManager::getABFullPath)
        .AddMethod("IsHaveDownload", &GuildUpdateManager::IsHaveDownload)
        .AddMethod("DownloadABAsync",
                   [](GuildUpdateManager& m, const std::string& abName, engine::CallablePtr onComplete) {
                       // The script function is checked when the download finishes, not now,
                       // because it may have become invalid during the wait. If none was passed,
                       // the waiter is still registered and simply does nothing when run.
                       m.DownloadABAsync(abName, [onComplete] {
                           if (onComplete && onComplete->IsValid()) onComplete->Call({});
                       });
                   })
        .AddMethod("UpdateEnd", &GuildUpdateManager::UpdateEnd)
        .AddMethod("SetCustom", &GuildUpdateManager::SetCustom)
        .AddProperty("customUpdate", [](const GuildUpdateManager& m) { return m.customUpdate(); },
                     [](GuildUpdateManager& m, bool value) { m.set_customUpdate(value); })
        .AddProperty("oldUserUpdate", [](const GuildUpdateManager& m) { return m.oldUserUpdate(); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
