#pragma once
// The application root: a behaviour singleton (object "App") whose static properties hand out
// every manager, created on first access. It runs the start of the scripts (StartUp), the
// restart back to the update screen, and forwards the engine's focus, pause and quit notices
// to the scripts. Main thread only.

#include <memory>
#include <string>

#include "app/BehaviourSingleton.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace GameLogic {
class ResourcesManager;
class BuglySdkManager;
class GuildUpdateManager;
class UpdateManager;
class LuaManager;
class ObjectPoolManager;
class NetworkManager;
class CompressManager;
class GameManager;
class ImageDownloadManager;
class SpeakManager;
class VersionManager;
class ConfigManager;
}  // namespace GameLogic
namespace ResMgr {
class AssetBundleManager;
}
namespace SDK {
class SDKManager;
}

class App : public GameCore::BehaviourSingleton<App> {
public:
    // The managers; plain singletons as pointers, behaviour singletons as shared pointers
    // (null once their object has been destroyed).
    static GameLogic::ResourcesManager* ResMgr();
    static std::shared_ptr<ResMgr::AssetBundleManager> AssetBundleMgr();
    static std::shared_ptr<GameLogic::BuglySdkManager> BuglySdkMgr();
    static std::shared_ptr<GameLogic::GuildUpdateManager> GuildUpdateMgr();
    static GameLogic::UpdateManager* UpdateMgr();
    static std::shared_ptr<GameLogic::LuaManager> LuaMgr();
    static std::shared_ptr<GameLogic::ObjectPoolManager> ObjectPoolMgr();
    static std::shared_ptr<GameLogic::NetworkManager> NetWorkMgr();
    static std::shared_ptr<GameLogic::CompressManager> CompressMgr();
    static std::shared_ptr<GameLogic::GameManager> GameMgr();
    static std::shared_ptr<GameLogic::ImageDownloadManager> ImageDownloadMgr();
    static std::shared_ptr<GameLogic::SpeakManager> SpeakMgr();
    static std::shared_ptr<SDK::SDKManager> SDKMgr();
    static GameLogic::VersionManager* VersionMgr();
    static GameLogic::ConfigManager* ConfigMgr();

    // Fills every seam the lower layers leave open (script calls by name, the Lua collection,
    // the crash reporter's error route, the update screen's hand-over, the settings' channel
    // and debug console, the game manager's tear-down, the sound routing), installs the
    // engine's sound, and adds the binding registrars of the subsystems above scripting.
    // Idempotent; main thread.
    static void InstallSeams();

    // Reads the configuration file and the packaged version record.
    void Initialize();
    // Clears the bundle cache, starts the Lua state and the scripts, then the log upload.
    void StartUp();
    // Starts BeginReStart on this object; a failure to start is logged and changes nothing.
    void ReStart();
    // Stops downloads and unloads bundles, then at the end of the frame closes the Lua state,
    // the sockets and the image cache and shows the update screen again.
    engine::Routine BeginReStart();
    // Calls the script function Network.OnLuaMessage(msgID, data).
    void CallLuaMessage(const std::string& msgID, const engine::Value& data);
    void InitManager() {}
    void InitResMgr() {}
    void InitLuaMgr();

    const char* TypeName() const override { return "App"; }

    // Managers whose classes are not bound cross as opaque references until their bindings exist.
    static void Describe(auto& d) {
        d.Class("App", "The composition root: the managers, start-up, restart and script messages",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the application object, nil before start-up",
                         [] { return App::Instance(); });
        d.StaticReadOnly("ResMgr", "the resources manager", [] { return Unowned(App::ResMgr()); });
        d.StaticReadOnly("LuaMgr", "the Lua manager", [] { return App::LuaMgr(); });
        d.StaticReadOnly("GameMgr", "the game manager", [] { return App::GameMgr(); });
        d.StaticReadOnly("ObjectPoolMgr", "the object pool manager", [] { return App::ObjectPoolMgr(); });
        d.StaticReadOnly("ConfigMgr", "the configuration manager", [] { return Unowned(App::ConfigMgr()); });
        d.StaticReadOnly("NetWorkMgr", "the network manager", [] { return App::NetWorkMgr(); });
        d.StaticReadOnly("SDKMgr", "the SDK manager", [] { return App::SDKMgr(); });
        d.StaticReadOnly("BuglySdkMgr", "the crash reporting manager", [] { return App::BuglySdkMgr(); });
        d.StaticReadOnly("AssetBundleMgr", "the asset bundle manager", [] { return App::AssetBundleMgr(); });
        d.StaticReadOnly("GuildUpdateMgr", "the background download manager",
                         [] { return App::GuildUpdateMgr(); });
        d.StaticReadOnly("ImageDownloadMgr", "the image download manager",
                         [] { return App::ImageDownloadMgr(); });
        d.StaticReadOnly("CompressMgr", "the image compression manager", [] { return App::CompressMgr(); });
        d.StaticReadOnly("SpeakMgr", "the voice manager", [] { return App::SpeakMgr(); });
        d.StaticReadOnly("UpdateMgr", "the resource update manager",
                         [] { return Unowned(App::UpdateMgr()); });
        d.StaticReadOnly("VersionMgr", "the version manager", [] { return Unowned(App::VersionMgr()); });
        d.Method("Initialize", "reads the configuration file and the packaged version record",
                 &App::Initialize);
        d.Method("StartUp", "starts the Lua state and the scripts, then the log upload", &App::StartUp);
        d.Method("ReStart", "tears the game down and shows the update screen again", &App::ReStart);
        d.Method("CallLuaMessage", "calls the scripts' Network.OnLuaMessage(msgID, data)",
                 &App::CallLuaMessage);
        d.Method("InitManager", "kept for scripts; does nothing", &App::InitManager);
        d.Method("InitResMgr", "kept for scripts; does nothing", &App::InitResMgr);
        d.Method("InitLuaMgr", "starts the Lua manager", &App::InitLuaMgr);
    }

protected:
    void Awake() override;

private:
    // A plain singleton as the shared pointer scripts hold; the singleton keeps ownership.
    template <class T>
    static std::shared_ptr<T> Unowned(T* singleton) {
        return std::shared_ptr<T>(singleton, [](T*) {});
    }
    static void AddBindingRegistrars();
    static void InstallScriptSeams();
    static void InstallStartSeams();
    static void InstallSoundSeams();
    static void InstallPlatformSeams();

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
