/*
 * Sends one signed request to the configuration service and passes the steps on to a single
 * listener. BeginUpdate stores the listener and starts the GetAppConfigs routine. Reports from the
 * routine and from the package-download callbacks go through SetUpdateState, which queues them for
 * the main thread, so the listener runs later and not inside the call that reports. A finishing
 * report also drops the listener, and a generation counter tells whether that listener is still
 * the one that was called.
 */
#include "hotupdate/GameUpdateManager.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/BaseLogger.h"
#include "app/MiniJSON.h"
#include "app/ThreadManager.h"
#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/RequestSigner.h"
#include "hotupdate/UpdateConfigs.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DownloadHandler.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace ResUpdate {

void GameUpdateManager::BeginUpdate(GameUpdateAction action) {
    if (GameCore::BaseLogger::isDebug)
        engine::Debug::Log("==========================ResUpdate.GameUpdateManager=====>BeginUpdate");
    gameUpdateAction = std::move(action);
    // Raised for each new listener, so that a finishing report delivered to the previous one
    // cannot clear this one.
    ++listenerGeneration_;
    StartCoroutine(GetAppConfigs());
}

void GameUpdateManager::SetUpdateState(bool isFinish, GameUpdateState state, engine::Value param) {
    auto threads = GameCore::ThreadManager::Instance();
    if (!threads) return;
    // A weak reference, so a report waiting in the queue does not keep the manager alive; if it is
    // gone by then, the report is dropped.
    std::weak_ptr<GameUpdateManager> self = std::static_pointer_cast<GameUpdateManager>(shared_from_this());
    threads->QueueOnMainThread([self, isFinish, state, param = std::move(param)] {
        auto manager = self.lock();
        if (!manager || !manager->gameUpdateAction) return;
        // Taken before the call: if it is 1 here and the listener calls BeginUpdate, the counter
        // becomes 2 and the new listener is kept.
        const uint64_t generation = manager->listenerGeneration_;
        // Called through a copy, because the listener may replace gameUpdateAction while it is
        // still running.
        auto action = manager->gameUpdateAction;
        action(isFinish, state, param);
        // A listener that started a new check from its reaction keeps its new listener.
        if (isFinish && manager->listenerGeneration_ == generation) manager->gameUpdateAction = nullptr;
    });
}

engine::Routine GameUpdateManager::GetAppConfigs() {
    SetUpdateState(false, GameUpdateState::DownLoadGameConfigs);
    // The time is read once, so the body and its sign carry the same second.
    const GameLogic::SignedBody body = GameLogic::RequestSigner::AppInfoBody(GameLogic::RequestSigner::NowSeconds());
    appJsonInfo = ::MiniJSON::jsonDecode(body.json);
    engine::Debug::LogError(body.loggedJson);

    const std::string url = UpdateConfigs::GameVersionUrl;
    auto request = engine::WebRequest::Post(url, body.json, "application/json");
    request->SetRequestHeader("Content-Type", "application/json");
    // Without an operation there is nothing to wait for, and the result is checked at once.
    if (auto operation = request->SendWebRequest()) co_await operation;
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Debug::LogError(url + "--------------error:: " + request->error());
        SetUpdateState(true, GameUpdateState::DownLoadGameConfigsFailed);
    } else {
        engine::Debug::Log("ResUpdate.GameUpdateManager==" + url + "===>GetAppConfigs:" + request->downloadHandler().text());
    }
    // Released when the routine ends, also when it is stopped.
    request->Dispose();
}

void GameUpdateManager::UpdateApp() {
    const auto platform = engine::Application::platform();
    if (platform == engine::Platform::IOS) {
        engine::Application::Quit();
    } else if (platform != engine::Platform::Android) {
        SetUpdateState(true, GameUpdateState::Success);
    }
}

void GameUpdateManager::UpdateAPK(bool /*allowDownLoadFromNoWifi*/) {
    // The Android package download is not settled by this design: no step.
}

void GameUpdateManager::UpdateIPA() { engine::Application::Quit(); }

bool GameUpdateManager::IsNetWorkReachable(bool allowDownLoadFromNoWifi) const {
    // True does not prove that there is a connection: it only rules out the carrier network,
    // unless that is allowed.
    return allowDownLoadFromNoWifi ||
           engine::Application::internetReachability() != engine::NetworkReachability::ReachableViaCarrierDataNetwork;
}

void GameUpdateManager::DownLoadApkProgresCallBack(const std::string& /*name*/, const DownLoadProgress& progress) {
    // The progress is copied into an object of its own, because the report is delivered later,
    // when the caller's reference may no longer be valid.
    SetUpdateState(false, GameUpdateState::DownLoadAPKProgress,
                   engine::Value::FromObject(std::make_shared<DownLoadProgress>(progress)));
}

void GameUpdateManager::DownLoadApkFinishCallBack(const std::string& /*name*/, bool success) {
    if (!success) SetUpdateState(true, GameUpdateState::DownLoadAPKFailed);
}

}  // namespace ResUpdate
