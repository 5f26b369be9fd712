// Lua binding of the resource update's progress record (with setters) and its state values.
#include "hotupdate/ResUpdateProgress.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/ResourcesUpdateState.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Makes the update's state values and its progress record available to Lua under the ResUpdate
// namespace. The strings are the names scripts see and are written out by hand, so a renamed or
// added enumerator or member reaches Lua only when its entry here is changed too. The calls form
// one chain on a temporary binder: the class is opened inside the namespace, and EndClass has to
// come before EndNamespace.
void RegisterResUpdateProgressBindings(lua::State& state) {
    using ResUpdate::ResourcesUpdateState;
    using ResUpdate::ResUpdateProgress;
    // AddField binds the stored counters and sizes by member pointer, while AddProperty passes a
    // getter alone, so derived values such as Progress or SizeMB are computed from the record on
    // each read and have no setter here. Script names are case-sensitive and follow the C++
    // spelling: totalSizeKB starts in lower case, but TotalSizeMB does not.
    lua::Binder(state)
        .BeginNamespace("ResUpdate")
        .AddEnum<ResourcesUpdateState>("ResourcesUpdateState",
                                       {{"GetGameConfigs", ResourcesUpdateState::GetGameConfigs},
                                        {"GetGameConfigsFailed", ResourcesUpdateState::GetGameConfigsFailed},
                                        {"DownLoadVersionFiles", ResourcesUpdateState::DownLoadVersionFiles},
                                        {"DownLoadVersionFilesFailed", ResourcesUpdateState::DownLoadVersionFilesFailed},
                                        {"DownLoadFromNoWifi", ResourcesUpdateState::DownLoadFromNoWifi},
                                        {"DownLoadWithWifi", ResourcesUpdateState::DownLoadWithWifi},
                                        {"UpdateResourcesProgress", ResourcesUpdateState::UpdateResourcesProgress},
                                        {"UpdateResourcesFailed", ResourcesUpdateState::UpdateResourcesFailed},
                                        {"Success", ResourcesUpdateState::Success},
                                        {"OldPackageNeedChange", ResourcesUpdateState::OldPackageNeedChange},
                                        {"NotEnoughDiskSpace", ResourcesUpdateState::NotEnoughDiskSpace}})
        .BeginClass<ResUpdateProgress>("ResUpdateProgress")
        .AddConstructor<>()
        .AddField("SuccessNum", &ResUpdateProgress::SuccessNum)
        .AddField("FailedNum", &ResUpdateProgress::FailedNum)
        .AddField("TotalNum", &ResUpdateProgress::TotalNum)
        .AddField("Size", &ResUpdateProgress::Size)
        .AddField("TotalSize", &ResUpdateProgress::TotalSize)
        .AddField("LoadSpeed", &ResUpdateProgress::LoadSpeed)
        .AddProperty("SizeKB", [](const ResUpdateProgress& p) { return p.SizeKB(); })
        .AddProperty("SizeMB", [](const ResUpdateProgress& p) { return p.SizeMB(); })
        .AddProperty("totalSizeKB", [](const ResUpdateProgress& p) { return p.totalSizeKB(); })
        .AddProperty("TotalSizeMB", [](const ResUpdateProgress& p) { return p.TotalSizeMB(); })
        .AddProperty("Progress", [](const ResUpdateProgress& p) { return p.Progress(); })
        .AddProperty("IsFinish", [](const ResUpdateProgress& p) { return p.IsFinish(); })
        .AddProperty("IsSuccess", [](const ResUpdateProgress& p) { return p.IsSuccess(); })
        .AddMethod("Reset", &ResUpdateProgress::Reset)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
