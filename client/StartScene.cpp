#include "client/StartScene.h"

#include <optional>

#include "app/AppConst.h"
#include "app/DeploymentSettings.h"
#include "app/GameSettings.h"
#include "app/LuaConst.h"
#include "client/App.h"
#include "client/GameStart.h"
#include "hotupdate/DownloadSettings.h"
#include "hotupdate/UpdateSigningSettings.h"
#include "network/NetworkSettings.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/ui/EventSystem.h"
#include "sdk/SpeakManager.h"

namespace GameLogic {

namespace {

// Headless there is no phone: the simulated Android side answers the Java calls, unless the
// caller (marlin run --device, a test) installed one of its own. Its send-message answers for
// scene objects are handed over at the start of every frame.
void ConnectAndroidSide() {
    if (!android::JavaBridge::Installed())
        android::JavaBridge::Install(std::make_shared<android::SimulatedAndroid>(android::DeviceProfile::Default()));
    engine::Engine::AddFrameHook(engine::FrameStage::BeginFrame, [] { android::JavaBridge::DeliverPending(); });
}

}  // namespace

void BuildStartScene() {
    AppConst::ResetToStartValues();
    LuaConst::ResetToStartValues();
    // Headless, the package's "assets/" folder is the packaged (streaming) folder, so the
    // Android "jar:" URLs of the packaged paths resolve there.
    const std::string& streaming = engine::Application::streamingAssetsPath();
    if (!streaming.starts_with("jar:")) engine::WebRequest::SetJarRoot(streaming);
    App::InstallSeams();
    // One read of the deployment file for every reader of its values.
    const std::optional<engine::Value> deploy = DeploymentSettings::ReadPackagedDocument();
    DeploymentSettings::LoadFromPackage(deploy);
    NetworkSettings::LoadFromPackage(deploy);
    ResUpdate::UpdateSigningSettings::Apply(deploy.value_or(engine::Value()));
    ResUpdate::DownloadSettings::Apply(deploy.value_or(engine::Value()));
    SpeakManager::LoadAppId();
    ConnectAndroidSide();
    // Pointer and key input reach the UI through the event system, for the whole run.
    auto eventSystem = engine::GameObject::Create("EventSystem");
    eventSystem->AddComponent<engine::EventSystem>();
    engine::SceneManager::DontDestroyOnLoad(eventSystem);
    engine::GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    engine::GameObject::Create("GameStart")->AddComponent<GameStart>();
}

}  // namespace GameLogic
