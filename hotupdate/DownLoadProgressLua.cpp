// Lua binding of one file's download progress: read-only figures for the scripts' progress
// callbacks.
#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Registers the class in the given Lua state. The three stored fields are bound read-only, and the
// five computed figures are bound through their getters alone.
void RegisterDownLoadProgressBindings(lua::State& state) {
    using ResUpdate::DownLoadProgress;
    // The calls nest, so the class is closed before its namespace. The quoted strings are the
    // names scripts use: changing one breaks the scripts that read it.
    lua::Binder(state)
        .BeginNamespace("ResUpdate")
        .BeginClass<DownLoadProgress>("DownLoadProgress")
        .AddReadOnlyField("Size", &DownLoadProgress::Size)
        .AddReadOnlyField("TotalSize", &DownLoadProgress::TotalSize)
        .AddReadOnlyField("LoadSpeed", &DownLoadProgress::LoadSpeed)
        .AddProperty("SizeKB", &DownLoadProgress::SizeKB)
        .AddProperty("SizeMB", &DownLoadProgress::SizeMB)
        .AddProperty("TotalSizeKB", &DownLoadProgress::TotalSizeKB)
        .AddProperty("TotalSizeMB", &DownLoadProgress::TotalSizeMB)
        .AddProperty("Progress", &DownLoadProgress::Progress)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
