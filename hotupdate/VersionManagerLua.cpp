// Lua binding of the version records' owner: the local version, record values, saving a result.
#include "hotupdate/VersionManager.h"

#include "app/LuaArgs.h"
#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Exposes the manager to Lua as GameLogic.VersionManager in one binder chain, whose namespace and
// class must each be closed at the end. Plain member functions are bound directly; lambdas stand
// in where the C++ side takes a string_view or a VersionPar, so that Lua passes ordinary strings.
void RegisterVersionManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<VersionManager>("VersionManager")
        .AddStaticProperty("Instance", [] { return Shared(VersionManager::Instance()); })
        .AddStaticProperty("VersionsFilePath", [] { return VersionManager::VersionsFilePath(); })
        .AddMethod("Initialize", &VersionManager::Initialize)
        .AddMethod("InitVersions", &VersionManager::InitVersions)
        .AddMethod("GetLocalVersion", &VersionManager::GetLocalVersion)
        .AddMethod("GetVersionInfo",
                   [](VersionManager& m, const std::string& key) { return m.GetVersionInfo(key); })
        .AddMethod("GetVersionInfoStream",
                   [](VersionManager& m, const std::string& key) { return m.GetVersionInfoStream(key); })
        .AddMethod("SaveVersion",
                   [](VersionManager& m, const std::string& version, std::optional<std::string> sdkLodingUrl) {
                       // Filled by position, so the order of VersionPar's fields matters. The
                       // sequence and record stay unset, which makes a save from Lua leave any
                       // kept update record alone.
                       m.SaveVersion(ResUpdate::VersionPar{version, std::move(sdkLodingUrl)});
                   })
        .AddStaticFunction("VersionCompare", [](const std::string& a, const std::string& b) {
            return VersionManager::VersionCompare(a, b);
        })
        .AddStaticFunction("CheckPackageVersionSame", [](std::optional<std::string> version) {
            return VersionManager::CheckPackageVersionSame(version);
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
