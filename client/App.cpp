/*
 * Wires the application together and drives its start and restart. InstallSeams fills the hook
 * slots of the lower layers with lambdas that look a manager up when they are called, so the
 * wiring can be done before those managers exist. Control then runs in a loop: Initialize, the
 * update screen, its startUpAction into StartUp, and the Lua scripts; ReStart resets the managers
 * and shows the update screen, which leads to StartUp again. Messages and engine notices reach the
 * scripts by table and function name through Util::CallMethod, which depends on the script seams
 * having been installed.
 */
#include "client/App.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/ConfigManager.h"
#include "app/GameManager.h"
#include "app/GameSettings.h"
#include "app/ObjectPoolManager.h"
#include "app/Util.h"
#include "audio/AudioBindingsLua.h"
#include "audio/AudioComponentTypes.h"
#include "audio/AudioMixerRouting.h"
#include "client/ClientBindingsLua.h"
#include "app/BaseLogger.h"
#include "diagnostics/BuglySdkManager.h"
#include "diagnostics/DiagnosticsBindingsLua.h"
#include "diagnostics/SendLogToServer.h"
#include "effects/EffectsBindingsLua.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/VersionManager.h"
#include "network/AcceptAllCertificatesSignedWithASpecificPublicKey.h"
#include "network/NetworkBindingsLua.h"
#include "network/NetworkManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Caching.h"
#include "platform/engine/Debug.h"
#include "platform/engine/WebRequest.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesBindingsLua.h"
#include "resources/ResourcesManager.h"
#include "scripting/BindingRegistry.h"
#include "scripting/LuaManager.h"
#include "platform/android/JavaBridge.h"
#include "sdk/SDKChannelConfigManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkBindingsLua.h"
#include "sdk/SdkCustomEvent.h"
#include "sdk/SpeakManager.h"
#include "ui/CompressManager.h"
#include "ui/ImageDownloadManager.h"
#include "ui/UiBindingsLua.h"
#include "ui/UiComponentTypes.h"

GameLogic::ResourcesManager* App::ResMgr() { return GameLogic::ResourcesManager::Instance(); }
// ResMgr is a namespace here although App also has a method of that name: a name in front of :: is
// looked up among namespaces and types only, so the method does not hide it.
std::shared_ptr<ResMgr::AssetBundleManager> App::AssetBundleMgr() { return ResMgr::AssetBundleManager::Instance(); }
std::shared_ptr<GameLogic::BuglySdkManager> App::BuglySdkMgr() { return GameLogic::BuglySdkManager::Instance(); }
std::shared_ptr<GameLogic::GuildUpdateManager> App::GuildUpdateMgr() {
    return GameLogic::GuildUpdateManager::Instance();
}
GameLogic::UpdateManager* App::UpdateMgr() { return GameLogic::UpdateManager::Instance(); }
std::shared_ptr<GameLogic::LuaManager> App::LuaMgr() { return GameLogic::LuaManager::Instance(); }
std::shared_ptr<GameLogic::ObjectPoolManager> App::ObjectPoolMgr() {
    return GameLogic::ObjectPoolManager::Instance();
}
std::shared_ptr<GameLogic::NetworkManager> App::NetWorkMgr() { return GameLogic::NetworkManager::Instance(); }
std::shared_ptr<GameLogic::CompressManager> App::CompressMgr() { return GameLogic::CompressManager::Instance(); }
std::shared_ptr<GameLogic::GameManager> App::GameMgr() { return GameLogic::GameManager::Instance(); }
std::shared_ptr<GameLogic::ImageDownloadManager> App::ImageDownloadMgr() {
    return GameLogic::ImageDownloadManager::Instance();
}
std::shared_ptr<GameLogic::SpeakManager> App::SpeakMgr() { return GameLogic::SpeakManager::Instance(); }
std::shared_ptr<SDK::SDKManager> App::SDKMgr() { return SDK::SDKManager::Instance(); }
GameLogic::VersionManager* App::VersionMgr() { return GameLogic::VersionManager::Instance(); }
GameLogic::ConfigManager* App::ConfigMgr() { return GameLogic::ConfigManager::Instance(); }

// Static because BuildStartScene calls it before it creates any scene object; Awake runs it again
// when the App object comes up. Nothing here may therefore depend on an App instance existing.
void App::InstallSeams() {
    AddBindingRegistrars();
    InstallScriptSeams();
    InstallStartSeams();
    InstallSoundSeams();
    // At tear-down only managers that still exist are told to stop.
    GameLogic::GameManager::destroyHandler.Install([] {
        // The network manager is unloaded first, while this handler has not yet closed the Lua
        // state.
        if (auto network = GameLogic::NetworkManager::Existing()) network->Unload();
        if (auto lua = GameLogic::LuaManager::Existing()) lua->Close();
    });
}

void App::AddBindingRegistrars() {
    // The registry binds the engine, the core and scripting itself; the subsystems above it
    // and the root join here, so scripting links none of them.
    using GameLogic::BindingRegistry;
    BindingRegistry::AddRegistrar("resources", &GameLogic::RegisterResourcesLibrary);
    BindingRegistry::AddRegistrar("hotupdate", &GameLogic::RegisterHotupdateLibrary);
    BindingRegistry::AddRegistrar("ui", &GameLogic::RegisterUiLibrary);
    GameLogic::RegisterUiComponentTypes();
    BindingRegistry::AddRegistrar("network", &GameLogic::RegisterNetworkLibrary);
    BindingRegistry::AddRegistrar("audio", &GameLogic::RegisterAudioLibrary);
    BindingRegistry::AddRegistrar("sdk", &SDK::RegisterSdkLibrary);
    BindingRegistry::AddRegistrar("diagnostics", &GameLogic::RegisterDiagnosticsLibrary);
    BindingRegistry::AddRegistrar("effects", &Corvane::RegisterEffectsLibrary);
    BindingRegistry::AddRegistrar("client", &RegisterClientLibrary);
}

void App::InstallScriptSeams() {
    // The lower layers reach the scripts only while a Lua manager exists; before and after,
    // their calls do nothing.
    using GameLogic::LuaManager;
    // Existing() is asked again on each call, so the slot holds no reference that could keep the
    // Lua manager alive, and a manager created later is found without a new Install.
    GameLogic::Util::scriptCaller.Install([](const std::string& name, const engine::ValueArray& args) {
        if (auto manager = LuaManager::Existing()) manager->CallFunction(name, args);
    });
    GameLogic::Util::scriptCollector.Install([] {
        if (auto manager = LuaManager::Existing()) manager->LuaGC();
    });
    // A handler offered while there is no Lua manager is dropped, not kept for later. InitLuaMgr
    // meets this by starting the Lua state before it calls registerErroFun.
    GameLogic::BuglySdkManager::errorHandlerSetter.Install([](GameLogic::BuglySdkManager::ErrorHandler handler) {
        if (auto manager = LuaManager::Existing()) manager->SetErrorCallback(std::move(handler));
    });
}

void App::InstallStartSeams() {
    // Bundle loads ask the background download whether a missing bundle is on its way.
    GameLogic::GuildUpdateManager::InstallBundleDownloadQueries();
    GameLogic::UpdateManager::startUpAction.Install([] {
        if (auto app = App::Instance()) app->StartUp();
    });
    // The update screen's analytics events go through the SDK.
    GameLogic::UpdateManager::customEvent.Install([](const std::string& name) { SDK::SdkCustomEvent::CustomEvent(name); });
    // The resource server's documents get the same certificate check as the game's requests.
    ResUpdate::ResourcesUpdateManager::certificateCheck.Install([](engine::WebRequest& request) {
        GameLogic::AcceptAllCertificatesSignedWithASpecificPublicKey().ApplyTo(request);
    });
    GameLogic::GameSettings::channelTypeSource.Install(
        []() -> std::optional<std::string> { return SDK::SDKChannelConfigManager::Instance()->ChannelType(); });
    InstallPlatformSeams();
    // Placeholder: the in-game debug console is not built yet; asking for it says so.
    GameLogic::GameSettings::debugConsoleStarter.Install(
        [] { engine::Debug::LogWarning("[GameSettings] the in-game debug console is not built yet"); });
}

void App::InstallSoundSeams() {
    // The engine's sound (clip and mixer assets, sources, the mixing clock) and the sound
    // manager's behaviours exist before any content is read.
    engine::AudioSystem::Install();
    GameLogic::RegisterAudioComponentTypes();
    GameLogic::Util::audioMixerRouter.Install(&GameLogic::AudioMixerRouting::SetAudioMixer);
}

void App::InstallPlatformSeams() {
    SDK::SDKManager::severDataReporter.Install([](const std::string& step) { SendLogToServer::SetAnalytics(step); });
    // The uploads go out through the network manager; their answers have no further effect.
    SendLogToServer::androidDataSender.Install([](const std::string& url) {
        // Instance() rather than Existing(): GameStart reports a step before StartUp has run
        // InitLuaMgr, so an upload may be the first use of the network manager and has to create
        // it.
        if (auto network = GameLogic::NetworkManager::Instance()) network->SendAndroidData(url);
    });
    SendLogToServer::jsonPoster.Install([](const std::string& url, const std::string& data) {
        if (auto network = GameLogic::NetworkManager::Instance())
            network->SendHttpPost_Json_CSharp(url, data, [](const std::string&) {}, [] {});
    });
    // Every Java call is logged while debug mode is on.
    android::JavaBridge::SetCallLogSwitch([] { return GameCore::BaseLogger::isDebug.load(); });
}

void App::Awake() { InstallSeams(); }

void App::Initialize() {
    ConfigMgr()->Init();
    VersionMgr()->Initialize();
}

// Reached through startUpAction, on the first start and again after a restart, so the steps here
// must bear being repeated. Clearing the cache comes first, so that nothing the scripts load
// afterwards is thrown away by it.
void App::StartUp() {
    engine::Caching::ClearCache();
    InitLuaMgr();
    SendLogToServer::Init();
}

// The order matters: the state must be running before DoFile, and Logic/Game must be loaded before
// Game.Initialize is called, because that file defines the Game table. Without a Lua manager the
// whole sequence is skipped, including the network start and the error registration.
void App::InitLuaMgr() {
    auto lua = LuaMgr();
    if (!lua) return;
    lua->InitLua();
    lua->InitStart();
    lua->DoFile("Logic/Game");
    lua->DoFile("Logic/SocketManager");
    if (auto network = NetWorkMgr()) network->OnInit();
    GameLogic::Util::CallMethod("Game", "Initialize");
    // Registered on each pass, because a restart opens a new Lua state and script errors have to
    // be routed from that one too.
    if (auto bugly = BuglySdkMgr()) bugly->registerErroFun();
}

// Scripts can call this through the App binding. The catch sees at most what is thrown before
// StartCoroutine returns; the part of BeginReStart behind its co_await runs after this method has
// ended.
void App::ReStart() {
    try {
        StartCoroutine(BeginReStart());
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

engine::Routine App::BeginReStart() {
    if (auto downloads = ResUpdate::ResourceDownloadManager::Instance()) downloads->Reset();
    ResMgr()->UnLoadAll();
    // A script may have called ReStart and still be running in the Lua state. Waiting for the end
    // of the frame lets that call return before Reset closes the state under it.
    co_await engine::EndOfFrame{};
    // The Lua manager object stays and gives up only its state: StartUp later opens a new state in
    // the same manager, and script functions held from the old one become invalid.
    if (auto lua = LuaMgr()) lua->Reset();
    if (auto network = NetWorkMgr()) network->Reset();
    if (auto images = ImageDownloadMgr()) images->Reset();
    // Placeholder: the utility class's cached language code is not built yet, so there is no
    // cache to clear here.
    UpdateMgr()->StartUp();
}

// The message goes through the scriptCaller slot, so one sent while there is no Lua manager is
// lost, not queued. The same holds for the focus, pause and quit notices below.
void App::CallLuaMessage(const std::string& msgID, const engine::Value& data) {
    GameLogic::Util::CallMethod("Network", "OnLuaMessage", engine::ValueArray{engine::Value(msgID), data});
}

void App::OnApplicationFocus(bool hasFocus) {
    GameLogic::Util::CallMethod("Game", "OnApplicationFocus", engine::ValueArray{engine::Value(hasFocus)});
}

void App::OnApplicationPause(bool paused) {
    GameLogic::Util::CallMethod("Game", "OnApplicationPause", engine::ValueArray{engine::Value(paused)});
}

void App::OnApplicationQuit() { GameLogic::Util::CallMethod("Game", "OnApplicationQuit"); }
