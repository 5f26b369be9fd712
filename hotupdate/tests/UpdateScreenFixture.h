#pragma once
// Fixture of the update screen's tests: the core test world, bundle mode on, the sample's screen
// bundle in the package, and the test in the resource update's place (it holds the listener the
// screen hands over and reports states to it), with the start-up and analytics seams recorded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "app/tests/CoreTestFixture.h"
#include "hotupdate/ResUpdateProgress.h"
#include "hotupdate/SLanguageMoreLanguageMgr.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/UpdateMsgBox.h"
#include "hotupdate/UpdatePanel.h"
#include "hotupdate/tests/UpdateScreenContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Text.h"

namespace marlin::testing {

class UpdateScreenTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::PlayerPrefs::SetFilePath((root_ / "prefs.json").string());
        GameLogic::AppConst::bundleMode = true;
        GameLogic::SLanguageMoreLanguageMgr::Instance()->Clear();
        GameLogic::UpdateManager::Instance()->UnLoadUpdateAsset();
        ASSERT_TRUE(WriteUpdateScreenBundle(root_ / "Data/StreamingAssets/Android"));
        GameLogic::UpdateManager::startUpAction.Install([this] { ++startUps; });
        GameLogic::UpdateManager::customEvent.Install([this](const std::string& name) { events.push_back(name); });
        GameLogic::UpdateManager::resourceUpdateStarter.Install(
            [this](std::optional<std::string>, ResUpdate::ResourcesUpdateManager::UpdateAction action) {
                ++updateRuns;
                listener = std::move(action);
            });
    }

    void TearDown() override {
        GameLogic::UpdateManager::startUpAction.Reset();
        GameLogic::UpdateManager::customEvent.Reset();
        GameLogic::UpdateManager::resourceUpdateStarter.Reset();
        GameLogic::UpdateManager::Instance()->UnLoadUpdateAsset();
        GameLogic::SLanguageMoreLanguageMgr::Instance()->Clear();
        CoreTest::TearDown();
    }

    // A fresh engine within one test, as at process start (files stay).
    void FreshScreenWorld() {
        FreshEngine();
        GameLogic::AppConst::bundleMode = true;
        GameLogic::UpdateManager::Instance()->UnLoadUpdateAsset();
        listener = nullptr;
    }

    // Opens the screen as start-up does; the platform is ready unless told otherwise.
    std::shared_ptr<GameLogic::UpdatePanel> Open(bool platformReady = true) {
        if (platformReady) engine::PlayerPrefs::SetInt("gameStart", 2);
        GameLogic::UpdateManager::Instance()->StartUp();
        return GameLogic::UpdatePanel::Current();
    }

    // Reports a state as the resource update would (on the main thread).
    void Report(ResUpdate::ResourcesUpdateState state, const engine::Value& param = {}, bool isFinish = false) {
        ASSERT_TRUE(listener) << "no resource update is running";
        auto action = listener;
        action(isFinish, state, param);
    }

    static std::string Text(GameLogic::more_language key) { return GameLogic::UpdatePanel::Text(key); }
    static std::string Tips(const std::shared_ptr<GameLogic::UpdatePanel>& panel) {
        return panel && panel->tipsText ? panel->tipsText->text : "<no tip line>";
    }
    static std::string Tips2(const std::shared_ptr<GameLogic::UpdatePanel>& panel) {
        return panel && panel->tipsText2 ? panel->tipsText2->text : "<no tip line>";
    }
    // The box as "message [label|label]" ("" when hidden).
    static std::string Box(const std::shared_ptr<GameLogic::UpdatePanel>& panel) {
        if (!panel) return "<no screen>";
        if (!panel->msgBox || !panel->msgBox->IsShown()) return "";
        std::string text = panel->msgBox->Message() + " [";
        for (const auto& button : panel->msgBox->ShownButtons()) text += (text.back() == '[' ? "" : "|") + button.label;
        return text + "]";
    }
    static void Press(const std::shared_ptr<GameLogic::UpdatePanel>& panel, int index) {
        ASSERT_TRUE(panel && panel->msgBox && panel->msgBox->IsShown());
        panel->msgBox->CallBack(index);
    }

    static void Frames(int n, double dt = 0.05) { engine::Engine::StepFrames(n, dt); }

    int startUps = 0;
    int updateRuns = 0;
    std::vector<std::string> events;
    ResUpdate::ResourcesUpdateManager::UpdateAction listener;
};

}  // namespace marlin::testing
