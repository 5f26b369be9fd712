// Lua bindings of App, the composition root: its manager properties (those whose classes are
// bound; the others cross as opaque references until their bindings exist), start-up,
// restart and script messages.
#include "app/ConfigManager.h"
#include "app/GameManager.h"
#include "app/ObjectPoolManager.h"
#include "client/App.h"
#include "client/ClientBindingsLua.h"
#include "diagnostics/BuglySdkManager.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/VersionManager.h"
#include "network/NetworkManager.h"
#include "platform/lua/Binder.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesManager.h"
#include "scripting/BindingRegistry.h"
#include "scripting/LuaManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SpeakManager.h"
#include "ui/CompressManager.h"
#include "ui/ImageDownloadManager.h"

namespace {

// Lets the plain singletons cross to Lua in the same shared_ptr form as the behaviour singletons.
// The pointer must stay valid for as long as a script may hold the result, since the shared_ptr
// does not keep the object alive.
template <class T>
std::shared_ptr<T> Unowned(T* singleton) {
    // The deleter does nothing, so the singleton survives when Lua drops its last reference. Each
    // call makes a separate control block, so the counts of two such pointers to one manager are
    // unrelated.
    return std::shared_ptr<T>(singleton, [](T*) {});
}

}  // namespace

// Called through RegisterClientLibrary, the registrar that App adds under "client". The property
// lambdas run on each read, so a script gets the manager of that moment, and a first read can
// create it.
void RegisterAppBindings(lua::State& state) {
    // Scripts restart through ReStart; the coroutine BeginReStart is not bound. InitManager and
    // InitResMgr are bound although their bodies are empty, so calling them from a script changes
    // nothing.
    lua::Binder(state)
        .BeginClass<App, engine::Behaviour>("App")
        .AddStaticProperty("Instance", [] { return App::Instance(); })
        .AddStaticProperty("ResMgr", [] { return Unowned(App::ResMgr()); })
        .AddStaticProperty("LuaMgr", [] { return App::LuaMgr(); })
        .AddStaticProperty("GameMgr", [] { return App::GameMgr(); })
        .AddStaticProperty("ObjectPoolMgr", [] { return App::ObjectPoolMgr(); })
        .AddStaticProperty("ConfigMgr", [] { return Unowned(App::ConfigMgr()); })
        .AddStaticProperty("NetWorkMgr", [] { return App::NetWorkMgr(); })
        .AddStaticProperty("SDKMgr", [] { return App::SDKMgr(); })
        .AddStaticProperty("BuglySdkMgr", [] { return App::BuglySdkMgr(); })
        .AddStaticProperty("AssetBundleMgr", [] { return App::AssetBundleMgr(); })
        .AddStaticProperty("GuildUpdateMgr", [] { return App::GuildUpdateMgr(); })
        .AddStaticProperty("ImageDownloadMgr", [] { return App::ImageDownloadMgr(); })
        .AddStaticProperty("CompressMgr", [] { return App::CompressMgr(); })
        .AddStaticProperty("SpeakMgr", [] { return App::SpeakMgr(); })
        .AddStaticProperty("UpdateMgr", [] { return Unowned(App::UpdateMgr()); })
        .AddStaticProperty("VersionMgr", [] { return Unowned(App::VersionMgr()); })
        .AddMethod("Initialize", &App::Initialize)
        .AddMethod("StartUp", &App::StartUp)
        .AddMethod("ReStart", &App::ReStart)
        .AddMethod("CallLuaMessage", &App::CallLuaMessage)
        .AddMethod("InitManager", &App::InitManager)
        .AddMethod("InitResMgr", &App::InitResMgr)
        .AddMethod("InitLuaMgr", &App::InitLuaMgr)
        .EndClass();
}
