#pragma once
// The update screen: a behaviour on the screen's template object. It waits until the platform
// login layer is ready (stored preference "gameStart" = 2), runs the resource update, turns each
// reported state into texts, a progress bar and message boxes with retry buttons (a list
// download failure is first retried three times silently), loads the global resources, and
// hands over to the application start once. Its parts are found below its object:
// "Canvas/TipsText", "Canvas/TipsText2" (texts), the first SliderCtrl and the first UpdateMsgBox,
// which it adds to "Canvas/Slider" and "Canvas/MsgBox" when the template holds plain widgets.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hotupdate/GameUpdateState.h"
#include "hotupdate/ResUpdateProgress.h"
#include "hotupdate/ResourcesUpdateState.h"
#include "hotupdate/more_language.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace engine {
class Text;
}

namespace GameLogic {

class SliderCtrl;
class UpdateMsgBox;

class UpdatePanel : public engine::Behaviour {
public:
    static constexpr int GAME_START_READY = 2;
    static constexpr int MAX_AUTO_RETRIES = 3;
    static constexpr int MAX_PLATFORM_WAIT = 10;

    std::shared_ptr<engine::Text> tipsText;
    std::shared_ptr<engine::Text> tipsText2;
    std::shared_ptr<SliderCtrl> slider;
    std::shared_ptr<UpdateMsgBox> msgBox;
    int32_t autoRetryTimes = 0;
    int32_t updateType = 0;
    int32_t WaitTime = 0;

    // The screen currently shown (null when none), for presenters outside the scene.
    static std::shared_ptr<UpdatePanel> Current();

    void BeginUpdatePlatform();
    void OnResourcesUpdateStateChanged(bool isFinish, ResUpdate::ResourcesUpdateState state, const engine::Value& param);
    void ShowCheckUpdate();
    void OnResUpdateProgress(const ResUpdate::ResUpdateProgress& p);
    void UpdataLoading(float percent, bool reset);
    void OnUpdateFinish();

    // The game configuration step: signed POST to AppConst.Download_apk_Url, then OnGetGameConfig.
    engine::Routine GetGameConfig();
    void OnGetGameConfig(const std::string& text);
    void BeginUpdateGame();
    void OnGameUpdateStateChanged(bool isFinish, ResUpdate::GameUpdateState state, const engine::Value& param);

    // The last resource-download progress shown (none before the first report).
    const std::optional<ResUpdate::ResUpdateProgress>& LastProgress() const { return lastProgress_; }
    // True once the finish step has handed over.
    bool IsFinished() const { return finished_; }

    // The text of a key in the selected language.
    static std::string Text(more_language key);

    const char* TypeName() const override { return "UpdatePanel"; }

    static void Describe(auto& d) {
        using P = UpdatePanel;
        d.Class("GameLogic.UpdatePanel", "The update screen: waits for the platform, runs the resource update, hands over",
                engine::BaseClass<engine::Behaviour>);
        d.Field("tipsText", "the main tip line", &P::tipsText);
        d.Field("tipsText2", "the secondary tip line (loading percentage)", &P::tipsText2);
        d.Field("slider", "the progress bar", &P::slider);
        d.Field("msgBox", "the screen's message box", &P::msgBox);
        d.Field("autoRetryTimes", "silent retries of the version files used so far", &P::autoRetryTimes);
        d.Field("updateType", "0 until the update succeeds, 2 after the start-up update, 1 after a complete download",
                &P::updateType);
        d.Field("WaitTime", "seconds waited for the platform so far", &P::WaitTime);
        d.Method("BeginUpdatePlatform", "starts the resource update", [](P& p) { p.BeginUpdatePlatform(); });
        d.Method("OnUpdateFinish", "shows the update as complete and starts the global resources' load",
                 [](P& p) { p.OnUpdateFinish(); });
        d.Method("UpdataLoading", "shows a loading percentage; reset puts the bar back to 0",
                 [](P& p, float percent, bool reset) { p.UpdataLoading(percent, reset); });
        d.Method("ShowCheckUpdate", "shows the update check's loading line", [](P& p) { p.ShowCheckUpdate(); });
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    engine::Routine AwakeUpdatePlatform();
    engine::Routine LoadGlobalRes();
    engine::Routine UpdateFinish();
    void StartConfirmedDownload(const engine::Value& param, ResUpdate::ResourcesUpdateState state);
    void ShowRetry(more_language message, void (UpdatePanel::*retry)());
    void ShowNotEnoughSpace(const engine::Value& param);
    void RestartGetGameConfig();
    void SetTips(more_language key);
    // While the data directory is checked, the bar follows the share of files checked.
    void ShowCheckProgress();
    // Names the resource update's current step as a start-up wait ("" ends it), so a headless
    // host waiting on a slow or retrying download can say what it waits for.
    void AnnounceUpdateStep(const char* step);
    std::shared_ptr<UpdatePanel> Self();

    std::optional<ResUpdate::ResUpdateProgress> lastProgress_;
    bool finished_ = false;
    const char* updateStep_ = "";
    int updateWaitId_ = 0;
};

}  // namespace GameLogic
