/*
 * Runs the update screen from the platform wait to the application start. Awake polls for the
 * platform, then BeginUpdatePlatform starts a resource update whose reports come back to
 * OnResourcesUpdateStateChanged, which moves texts, slider and message box. Failures lead back to
 * a new run, by themselves or through a retry button. Success leads through OnUpdateFinish and
 * LoadGlobalRes to UpdateFinish, which destroys the screen, hands over and unloads its bundle. A
 * second chain, from GetGameConfig through the package check, joins the same path. Callbacks hold
 * the screen weakly, so reports arriving after its end are dropped.
 */
#include "hotupdate/UpdatePanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/AppConst.h"
#include "app/CompositeFormat.h"
#include "app/MiniJSON.h"
#include "app/StartUpWaits.h"
#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/GameUpdateManager.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/SLanguageMoreLanguageMgr.h"
#include "hotupdate/SliderCtrl.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/UpdateMsgBox.h"
#include "hotupdate/VersionManager.h"
#include "hotupdate/VersionPar.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DownloadHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"
#include "platform/engine/ui/Text.h"
#include "resources/GlobalResLoader.h"
#include "resources/ResourcesManager.h"

namespace GameLogic {

using ResUpdate::GameUpdateState;
using ResUpdate::ResourcesUpdateState;

namespace {

// What the resource update is busy with after reporting `state`; "" once it has finished.
const char* UpdateStepOf(bool isFinish, ResourcesUpdateState state) {
    // The empty text makes AnnounceUpdateStep end the current wait without starting another.
    if (isFinish || ResUpdate::IsFinishingState(state)) return "";
    switch (state) {
        case ResourcesUpdateState::GetGameConfigs: return "the server's first-package list";
        case ResourcesUpdateState::DownLoadVersionFiles: return "the version record and the file list";
        case ResourcesUpdateState::UpdateResourcesProgress: return "downloading files (retries included)";
        default: return "checking the data directory and starting the downloads";
    }
}

constexpr const char* CHANNEL_ART_ROOT = "Canvas/LoadingScreen/";
constexpr const char* TIPS_TEXT_PATH = "Canvas/TipsText";
constexpr const char* TIPS_TEXT2_PATH = "Canvas/TipsText2";
constexpr const char* SLIDER_PATH = "Canvas/Slider";
constexpr const char* MSG_BOX_PATH = "Canvas/MsgBox";
constexpr const char* EVENT_UPDATE_STARTED = "开始热更";
constexpr const char* EVENT_UPDATE_FAILED = "热更失败";
constexpr const char* EVENT_UPDATE_FINISHED = "热更结束";
constexpr double GLOBAL_RES_SETTLE_SECONDS = 0.1;
constexpr double FINISH_DELAY_SECONDS = 0.2;

// Weak, so that this static reference does not keep a closed screen alive.
std::weak_ptr<UpdatePanel>& CurrentPanel() {
    static std::weak_ptr<UpdatePanel> current;
    return current;
}

// The shortest text that reads back as the same float ("1.5", "0.1").
std::string FloatText(float value) {
    // NaN and the infinities are spelled out here, since to_chars would write them as "nan" and
    // "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string TwoDecimals(float value) {
    return GameCore::CompositeFormat::FormatDouble(value, "F2").value_or(FloatText(value));
}

// The key's text with its arguments; the bare text when the content's format does not fit.
std::string FormatText(more_language key, const engine::ValueArray& args) {
    // The format comes from the language table and can disagree with the arguments. A mismatch is
    // logged and the raw text shown, so faulty content does not stop the update.
    const std::string format = UpdatePanel::Text(key);
    std::string error;
    if (auto text = GameCore::CompositeFormat::Format(format, args, &error)) return *text;
    engine::Debug::LogWarning("[UpdatePanel] text " + std::to_string(static_cast<int>(key)) + ": " + error);
    return format;
}

// The start action of a download announcement ([total bytes, action]); null when missing.
engine::CallablePtr StartActionOf(const engine::Value& param) {
    const auto& items = param.AsArray();
    return items.size() > 1 ? items[1].AsFunction() : nullptr;
}

int64_t TotalBytesOf(const engine::Value& param) {
    const auto& items = param.AsArray();
    return items.empty() ? 0 : items[0].AsInt();
}

// The template may carry the behaviour; a template of plain widgets gets it on the part at `path`.
template <class T>
std::shared_ptr<T> FindOrAddPart(engine::GameObject& screen, const char* path) {
    // A behaviour that is already in the template wins; adding one without this check would leave
    // two of them on the screen.
    if (auto found = screen.GetComponentInChildren<T>(true)) return found;
    engine::Transform* part = screen.transform()->Find(path);
    return part ? part->gameObject()->AddComponent<T>() : nullptr;
}

template <class T>
std::shared_ptr<T> ObjectOf(const engine::Value& param) {
    return param.IsRef() ? param.AsRef().As<T>() : nullptr;
}

}  // namespace

std::shared_ptr<UpdatePanel> UpdatePanel::Current() {
    auto panel = CurrentPanel().lock();
    // A successful lock is not enough: UpdateFinish holds the behaviour for a while after its
    // object has been destroyed.
    return engine::IsAlive(panel) ? panel : nullptr;
}

std::string UpdatePanel::Text(more_language key) {
    return SLanguageMoreLanguageMgr::Instance()->GetLanguageChValBykey(key);
}

std::shared_ptr<UpdatePanel> UpdatePanel::Self() {
    return std::static_pointer_cast<UpdatePanel>(shared_from_this());
}

void UpdatePanel::FindParts() {
    engine::GameObject* object = gameObject();
    if (!object) return;
    auto textAt = [object](const char* path) -> std::shared_ptr<engine::Text> {
        engine::Transform* part = object->transform()->Find(path);
        return part ? part->gameObject()->GetComponent<engine::Text>() : nullptr;
    };
    if (!tipsText) tipsText = textAt(TIPS_TEXT_PATH);
    if (!tipsText2) tipsText2 = textAt(TIPS_TEXT2_PATH);
    if (!slider) slider = FindOrAddPart<SliderCtrl>(*object, SLIDER_PATH);
    if (!msgBox) msgBox = FindOrAddPart<UpdateMsgBox>(*object, MSG_BOX_PATH);
}

void UpdatePanel::Awake() {
    CurrentPanel() = Self();
    FindParts();
    // Channel art is optional: without a channel type, or without a child of that name, the
    // template's picture stays as it is.
    if (AppConst::ChannelType) {
        if (engine::Transform* art = transform()->Find(CHANNEL_ART_ROOT + *AppConst::ChannelType))
            art->gameObject()->SetActive(true);
    }
    WaitTime = 0;
    autoRetryTimes = 0;
    updateType = 0;
    // The box starts hidden, so ShownButtons reports nothing until a step really asks something.
    if (msgBox) msgBox->Hide();
    StartCoroutine(AwakeUpdatePlatform());
}

void UpdatePanel::OnDestroy() {
    AnnounceUpdateStep("");
    // Clears the reference only when it still points to this screen, so a newer screen that has
    // registered itself in the meantime is kept.
    if (CurrentPanel().lock().get() == this) CurrentPanel().reset();
}

// Looks at the preference once per second, first without any delay. WaitTime is compared before it
// is raised, so it lags one behind the waits done: with a limit of 10, the twelfth wait is the one
// that gives up.
engine::Routine UpdatePanel::AwakeUpdatePlatform() {
    ScopedStartUpWait wait("the platform SDK's initialisation answer (stored preference gameStart = 2)");
    for (;;) {
        if (engine::PlayerPrefs::GetInt("gameStart") == GAME_START_READY) {
            BeginUpdatePlatform();
            co_return;
        }
        co_await engine::WaitForSeconds{1};
        if (WaitTime > MAX_PLATFORM_WAIT) {
            if (msgBox) msgBox->Show(Text(more_language::CONFIRM), Text(more_language::INIT_FAILED), [](int) {
                engine::Application::Quit();
            });
            co_return;
        }
        ++WaitTime;
    }
}

void UpdatePanel::ShowCheckProgress() {
    auto updates = ResUpdate::ResourcesUpdateManager::Existing();
    const auto progress = updates ? updates->CheckProgress() : std::nullopt;
    // With no update running, no check progress or no files the slider keeps its value; the zero
    // test also prevents a division by zero. For 3 of 12 files the slider goes to 0.25.
    if (!slider || !progress || progress->filesTotal == 0) return;
    slider->cur = static_cast<float>(progress->filesDone) / static_cast<float>(progress->filesTotal);
}

void UpdatePanel::Update() {
    ShowCheckProgress();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !msgBox) return;
    // The quit box takes the box's place for a moment; cancelling it brings back a box that
    // was waiting for the player (a retry), so the update can still go on.
    std::function<void()> restore;
    if (msgBox->IsShown()) {
        // Labels, message and action are copied now because the quit question below overwrites all
        // of them in the same box.
        auto shown = msgBox->ShownButtons();
        auto message = msgBox->Message();
        auto action = msgBox->action;
        std::weak_ptr<UpdateMsgBox> box = msgBox;
        restore = [box, shown, message, action] {
            auto b = box.lock();
            if (!b) return;
            if (shown.size() == 2) {
                b->Show(shown[0].label, shown[1].label, message, action);
            } else if (shown.size() == 1) {
                b->Show(shown[0].label, message, action);
            } else {
                // This overload takes no action and leaves the stored one in place, which by now
                // is the quit question's. The old action therefore has to be put back by hand.
                b->Show(message);
                b->action = action;
            }
        };
    }
    msgBox->Show(Text(more_language::CANEL), Text(more_language::CONFIRM), Text(more_language::CONFIRM_CLOSE),
                 [restore](int index) {
                     // Index 1 is the right button, confirm. Any other index, including the -1 of
                     // ClosePanel, counts as cancel and brings back what was shown before.
                     if (index == 1) {
                         engine::Application::Quit();
                     } else if (restore) {
                         // CallBack has hidden the box before this runs, so the restored content
                         // stays visible.
                         restore();
                     }
                 });
}

void UpdatePanel::BeginUpdatePlatform() {
    // Announced before the call, so that a report delivered while UpdateResources is still running
    // replaces this step and is not overwritten by it.
    AnnounceUpdateStep("its start");
    std::weak_ptr<UpdatePanel> self = Self();
    UpdateManager::Instance()->UpdateResources(
        [self](bool isFinish, ResourcesUpdateState state, const engine::Value& param) {
            if (auto panel = self.lock(); engine::IsAlive(panel))
                panel->OnResourcesUpdateStateChanged(isFinish, state, param);
        });
}

void UpdatePanel::SetTips(more_language key) {
    if (tipsText) tipsText->text = Text(key);
}

// Shows one centre button that runs the given member function again. The index is ignored, so
// ClosePanel retries as well. The box's action outlives this call, which is why the screen is
// locked and checked only at the press.
void UpdatePanel::ShowRetry(more_language message, void (UpdatePanel::*retry)()) {
    if (!msgBox) return;
    std::weak_ptr<UpdatePanel> self = Self();
    msgBox->Show(Text(more_language::RETRY), Text(message), [self, retry](int) {
        if (auto panel = self.lock(); engine::IsAlive(panel)) ((*panel).*retry)();
    });
}

void UpdatePanel::AnnounceUpdateStep(const char* step) {
    // Progress reports repeat the same step many times; returning early keeps one wait open for
    // the whole step instead of ending and starting it at each report.
    if (std::string_view(step) == updateStep_) return;
    StartUpWaits::End(updateWaitId_);
    updateStep_ = step;
    updateWaitId_ = *step ? StartUpWaits::Begin(std::string("the resource update: ") + step) : 0;
}

void UpdatePanel::OnResourcesUpdateStateChanged(bool isFinish, ResourcesUpdateState state,
                                                const engine::Value& param) {
    // Must come before the switch: an automatic retry below announces its own step through
    // BeginUpdatePlatform, and announcing afterwards would overwrite it.
    AnnounceUpdateStep(UpdateStepOf(isFinish, state));
    switch (state) {
        case ResourcesUpdateState::GetGameConfigs:
            SetTips(more_language::GET_RESOURCES_SETTINGS);
            break;
        case ResourcesUpdateState::GetGameConfigsFailed:
            // A refused signed update is no network trouble: the player is told the update was not trusted.
            ShowRetry(param.IsString() && param.AsString() == ResUpdate::ResourcesUpdateManager::UPDATE_REFUSED
                          ? more_language::UPDATE_NOT_VERIFIED
                          : more_language::GET_RESOURCES_VERSION_FAILED_CONFIRM_WIFI,
                      &UpdatePanel::BeginUpdatePlatform);
            break;
        case ResourcesUpdateState::DownLoadVersionFiles:
            SetTips(more_language::CHECK_RESOURCES_FILE);
            if (tipsText2) tipsText2->text = Text(more_language::CHECK_RESOURCES_FILE);
            break;
        case ResourcesUpdateState::DownLoadVersionFilesFailed:
            // Shared by every list failure of this screen: the count is reset only when it opens.
            if (autoRetryTimes < MAX_AUTO_RETRIES) {
                ++autoRetryTimes;
                BeginUpdatePlatform();
            } else {
                ShowRetry(more_language::GET_RESOURCES_SETTINGS_FAILED_CONFIRM_WIFI, &UpdatePanel::BeginUpdatePlatform);
            }
            break;
        case ResourcesUpdateState::DownLoadFromNoWifi:
        case ResourcesUpdateState::DownLoadWithWifi:
            StartConfirmedDownload(param, state);
            break;
        case ResourcesUpdateState::UpdateResourcesProgress:
            if (auto progress = ObjectOf<ResUpdate::ResUpdateProgress>(param)) OnResUpdateProgress(*progress);
            break;
        case ResourcesUpdateState::UpdateResourcesFailed:
            UpdateManager::customEvent(EVENT_UPDATE_FAILED);
            ShowRetry(more_language::DOWNlOAD_RESOURCES_FILE_FAILED_CONFIRM_WIFI, &UpdatePanel::BeginUpdatePlatform);
            break;
        case ResourcesUpdateState::Success:
            // The resource information is reset and the new version saved before OnUpdateFinish
            // starts the preload, so the preload follows the finished update and not the state
            // before it.
            ResourcesManager::Instance()->resetAssertInfo();
            if (auto result = ObjectOf<ResUpdate::VersionPar>(param)) VersionManager::Instance()->SaveVersion(*result);
            OnUpdateFinish();
            // Set after the coroutine has been started, yet in time: UpdateFinish reads it only
            // after the preload and two pauses.
            updateType = 2;
            UpdateManager::customEvent(EVENT_UPDATE_FINISHED);
            break;
        case ResourcesUpdateState::OldPackageNeedChange:
            // No button is offered, so the update does not go on from here.
            if (msgBox) msgBox->Show(Text(more_language::DOWNLOAD_NEWEST_APP));
            break;
        case ResourcesUpdateState::NotEnoughDiskSpace:
            ShowNotEnoughSpace(param);
            break;
    }
}

// [bytes needed, bytes free] as megabytes in the text; its button checks again from the start.
void UpdatePanel::ShowNotEnoughSpace(const engine::Value& param) {
    if (!msgBox) return;
    const auto& items = param.AsArray();
    // A missing entry counts as 0 and a negative one is raised to 0. For example, 157286400 bytes
    // divided twice by 1024 are shown as 150.00.
    const auto megabytes = [&items](size_t i) {
        const int64_t bytes = items.size() > i ? items[i].AsInt() : 0;
        return engine::Value(TwoDecimals(static_cast<float>(std::max<int64_t>(bytes, 0)) / 1024.0f / 1024.0f));
    };
    std::weak_ptr<UpdatePanel> self = Self();
    msgBox->Show(Text(more_language::RETRY), FormatText(more_language::NOT_ENOUGH_SPACE, {megabytes(0), megabytes(1)}),
                 [self](int) {
                     if (auto panel = self.lock(); engine::IsAlive(panel)) panel->BeginUpdatePlatform();
                 });
}

void UpdatePanel::StartConfirmedDownload(const engine::Value& param, ResourcesUpdateState state) {
    engine::CallablePtr start = StartActionOf(param);
    std::weak_ptr<UpdatePanel> self = Self();
    // Shared by both ways below: called directly, or kept by the message box until the press. The
    // download's own start action runs even when the screen has gone, while the slider is touched
    // only if the screen is alive.
    auto begin = [self, start] {
        if (start) start->Call({});
        if (auto panel = self.lock(); engine::IsAlive(panel) && panel->slider) panel->slider->SetValue(0);
        UpdateManager::customEvent(EVENT_UPDATE_STARTED);
    };
    if (AppConst::GuildUpdate()) {
        // A new user: the first package downloads without asking.
        begin();
        ShowCheckUpdate();
        return;
    }
    // The size is shown in units of 1024 * 1024 bytes without padding, so 3670016 bytes appear as
    // "3.5".
    const float megabytes = static_cast<float>(TotalBytesOf(param)) / 1024.0f / 1024.0f;
    const more_language message = state == ResourcesUpdateState::DownLoadFromNoWifi ? more_language::NOT_WIFI_CONFIRM
                                                                                     : more_language::WIFI_CONFIRM;
    if (msgBox) {
        msgBox->Show(Text(more_language::CONFIRM), FormatText(message, {engine::Value(FloatText(megabytes))}),
                     [begin](int) { begin(); });
    }
    // Runs while the question is still open, so the loading text already stands at 0 before the
    // player answers.
    ShowCheckUpdate();
}

void UpdatePanel::ShowCheckUpdate() {
    auto guild = GuildUpdateManager::Instance();
    // The percentage is 0 in either case; the flag decides whether the slider is also set back to
    // 0.
    UpdataLoading(0, guild && guild->oldUserUpdate());
}

void UpdatePanel::OnResUpdateProgress(const ResUpdate::ResUpdateProgress& p) {
    lastProgress_ = p;
    if (slider) slider->cur = p.Progress();
    // For 30 of 120 MB this gives 25. A total of zero gives no finite number, which UpdataLoading
    // turns into 0.
    const float percent = p.SizeMB() / p.TotalSizeMB() * 100.0f;
    if (tipsText) {
        tipsText->text = FormatText(more_language::DOWNLOAD_PROGRESS,
                                    {engine::Value(FloatText(p.SizeMB())), engine::Value(FloatText(p.TotalSizeMB())),
                                     engine::Value(FloatText(percent))});
    }
    UpdataLoading(percent, false);
}

// Shows the percentage with at most one decimal: 33.349 becomes 333.49, is rounded to 333 and
// shown as 33.3. An exact half goes to the even neighbour, so 12.25 becomes 12.2. NaN, infinite
// and negative values are shown as 0.
void UpdatePanel::UpdataLoading(float percent, bool reset) {
    double shown = 0;
    if (std::isfinite(percent) && percent >= 0) {
        // nearbyint rounds halves to even in the default rounding mode.
        shown = std::nearbyint(static_cast<double>(percent) * 10.0) / 10.0;
    }
    if (reset) {
        if (slider) slider->cur = 0;
        shown = 0;
    }
    if (tipsText2) tipsText2->text = FormatText(more_language::Loading_PER, {engine::Value(shown)});
}

void UpdatePanel::OnUpdateFinish() {
    SetTips(more_language::UPDATE_COMPLETE);
    if (slider) slider->SetValue(1);
    StartCoroutine(LoadGlobalRes());
}

// The coroutine's frame owns the loader, which keeps it alive across the frames of the loop. No
// completion callback is passed, because the loop asks the loader itself and moves the slider on
// the way.
engine::Routine UpdatePanel::LoadGlobalRes() {
    SetTips(more_language::RELOAD_RESOURCES);
    if (tipsText2) tipsText2->text = Text(more_language::RELOAD_RESOURCES);
    if (slider) slider->SetValue(0);
    auto loader = std::make_shared<GlobalResLoader>();
    loader->LoadGlobalRes(nullptr);
    {
        ScopedStartUpWait wait("the global resources to preload (InitResConfig)");
        while (!loader->IsLoadFinish()) {
            if (slider) slider->cur = loader->Progress();
            co_await engine::NextFrame{};
        }
    }
    if (slider) slider->SetValue(1);
    {
        ScopedStartUpWait wait("the update screen's closing pause");
        co_await engine::WaitForSeconds{GLOBAL_RES_SETTLE_SECONDS};
    }
    co_await UpdateFinish();
}

// The order matters: the screen is destroyed first, then the application starts, and the bundle
// goes last because the screen was built from it.
engine::Routine UpdatePanel::UpdateFinish() {
    {
        ScopedStartUpWait wait("the update screen's closing pause");
        co_await engine::WaitForSeconds{FINISH_DELAY_SECONDS};
    }
    // The screen goes now; this step still completes, so keep the behaviour alive until then.
    auto self = Self();
    finished_ = true;
    if (engine::GameObject* object = gameObject()) engine::Object::DestroyImmediate(object->SharedFromThis());
    auto guild = GuildUpdateManager::Instance();
    // For an old user's update the application is not started here; the guild manager is told with
    // type 1 instead, which replaces the 2 of a successful resource update.
    if (guild && guild->oldUserUpdate()) {
        updateType = 1;
        engine::Debug::LogWarning("UpdateFinish 没有调用 App.Instance.StartUp();");
    } else {
        engine::Debug::LogWarning("UpdateFinish 调用了 App.Instance.StartUp();");
        UpdateManager::startUpAction();
    }
    // A value of 0 means that neither a resource update succeeded nor an old user's update ran,
    // and then nothing is reported.
    if (updateType > 0 && guild) guild->UpdateEnd(updateType);
    UpdateManager::Instance()->UnLoadUpdateAsset();
}

// The game configuration step and the package check.

void UpdatePanel::RestartGetGameConfig() { StartCoroutine(GetGameConfig()); }

engine::Routine UpdatePanel::GetGameConfig() {
    SetTips(more_language::GET_GAME_SETTINGS);
    const std::string url = AppConst::Download_apk_Url;
    auto request = engine::WebRequest::Post(url, UpdateManager::Instance()->PostServerInfo(), "application/json");
    request->SetRequestHeader("Content-Type", "application/json");
    // Without an operation there is nothing to wait for, and the result is examined straight away.
    if (auto operation = request->SendWebRequest()) co_await operation;
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Debug::LogError(url + " " + request->error());
        ShowRetry(more_language::GET_GAME_SETTINGS_FAILED, &UpdatePanel::RestartGetGameConfig);
    } else {
        OnGetGameConfig(request->downloadHandler().text());
    }
    // Disposed only after both branches, since they still read the error text or the downloaded
    // answer from the request.
    request->Dispose();
}

void UpdatePanel::OnGetGameConfig(const std::string& text) {
    if (text.empty()) return;
    engine::Debug::LogError("gameConfig::" + text);
    const engine::Value answer = MiniJSON::jsonDecode(text);
    // Only a JSON object without an "error" entry counts as a configuration; other decoded values
    // lead to the retry box.
    if (answer.IsObject() && !answer.AsObject().Contains("error")) {
        // With updates switched on the package check comes next. Otherwise the screen goes
        // directly to its finish, and updateType is not set to 2 on this way.
        if (AppConst::isUpdate) {
            BeginUpdateGame();
        } else {
            OnUpdateFinish();
        }
        return;
    }
    ShowRetry(more_language::GET_GAME_SETTINGS_ERROR, &UpdatePanel::RestartGetGameConfig);
}

// Starts the package check; also the retry target when its configuration download fails. The
// listener checks the screen at every report, as the resource update's listener does.
void UpdatePanel::BeginUpdateGame() {
    std::weak_ptr<UpdatePanel> self = Self();
    auto manager = ResUpdate::GameUpdateManager::Instance();
    if (!manager) return;
    manager->BeginUpdate([self](bool isFinish, GameUpdateState state, const engine::Value& param) {
        if (auto panel = self.lock(); engine::IsAlive(panel)) panel->OnGameUpdateStateChanged(isFinish, state, param);
    });
}

void UpdatePanel::OnGameUpdateStateChanged(bool /*isFinish*/, GameUpdateState state, const engine::Value& param) {
    // Fetched anew for each report and possibly null, so the cases that use it test it first.
    auto manager = ResUpdate::GameUpdateManager::Instance();
    switch (state) {
        case GameUpdateState::DownLoadGameConfigs:
            SetTips(more_language::GET_VERSION_INFO);
            break;
        case GameUpdateState::DownLoadGameConfigsFailed:
            ShowRetry(more_language::GET_GAME_SETTINGS_FAILED_CONFIRM_WIFI, &UpdatePanel::BeginUpdateGame);
            break;
        case GameUpdateState::NeedUpdateApp:
            if (manager) manager->UpdateApp();
            break;
        case GameUpdateState::DownLoadAPKProgress:
            if (auto progress = ObjectOf<ResUpdate::DownLoadProgress>(param)) {
                if (slider) slider->cur = progress->Progress();
                if (tipsText) {
                    tipsText->text = FormatText(more_language::DOWNLOAD_PROGRESS_RATE,
                                                {engine::Value(TwoDecimals(progress->SizeMB())),
                                                 engine::Value(TwoDecimals(progress->TotalSizeMB())),
                                                 engine::Value(TwoDecimals(progress->LoadSpeed))});
                }
            }
            break;
        case GameUpdateState::DownLoadAPKFailed:
            if (msgBox) {
                // The box stores its action until another replaces it, so a strong pointer here
                // could keep the manager alive long after the check.
                std::weak_ptr<ResUpdate::GameUpdateManager> weakManager = manager;
                msgBox->Show(Text(more_language::RETRY), Text(more_language::DOWNlOAD_FILE_FAILED_CONFIRM_WIFI),
                             [weakManager](int) {
                                 if (auto m = weakManager.lock()) m->UpdateAPK(true);
                             });
            }
            break;
        case GameUpdateState::Success:
            // The package check is passed, so the flow now joins the resource update.
            BeginUpdatePlatform();
            break;
    }
}

}  // namespace GameLogic
