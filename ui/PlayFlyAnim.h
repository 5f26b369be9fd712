#pragma once
// A panel's opening animation, built from its configured steps into one sequence, and its
// closing animation: the same sequence played backwards. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "ui/ChangeTween.h"
#include "ui/ChangeTweenValue.h"

namespace tween {
class Sequence;
class Tween;
}  // namespace tween

class PlayFlyAnim : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    std::vector<ChangeTween> tweenSequeue;
    bool isPlayAudio = true;
    bool isHaveCloseBtn = false;
    bool isPlayOnOpen = true;

    // playVoice is not used. The previous sequence is killed first.
    void PlayAnim(bool playVoice, Action action);
    void PlayHideAnim(Action action);
    void EditorPlay() { PlayAnim(true, nullptr); }
    void EditorPlayBack() { PlayHideAnim(nullptr); }
    void AddOrRemoveMask(bool) {}
    void Reset() {}
    void LastFrame() {}
    // The tween of one step on `panel` (null when the step animates nothing); tweens for the
    // children of a FadeChild step go to `extra`.
    static std::shared_ptr<tween::Tween> GetTween(engine::GameObject& panel, const ChangeTween& step,
                                                  std::vector<std::shared_ptr<tween::Tween>>& extra);
    const std::shared_ptr<tween::Sequence>& sequence() const { return sequence_; }

    const char* TypeName() const override { return "PlayFlyAnim"; }

    static void Describe(auto& d) {
        using P = PlayFlyAnim;
        d.Class("PlayFlyAnim", "A panel's opening animation from its configured steps, and backwards its closing one",
                engine::BaseClass<engine::Behaviour>);
        d.Method("PlayAnim", "plays the opening; f runs when it ends",
                 [](PlayFlyAnim& p, bool voice, engine::CallablePtr f) { p.PlayAnim(voice, ScriptAction(f)); });
        d.Method("PlayHideAnim", "plays the opening backwards; f runs when it ends",
                 [](PlayFlyAnim& p, engine::CallablePtr f) { p.PlayHideAnim(ScriptAction(f)); });
        d.Method("AddOrRemoveMask", "does nothing", &P::AddOrRemoveMask);
        d.Method("Reset", "does nothing", &P::Reset);
        d.Method("LastFrame", "does nothing", &P::LastFrame);
        d.Configured("isPlayAudio", "the panel plays its sound when opening", &P::isPlayAudio);
        d.Configured("isHaveCloseBtn", "the panel has a close button", &P::isHaveCloseBtn);
        d.Configured("isPlayOnOpen", "the panel animates when opened", &P::isPlayOnOpen);
        // Scripts read a table of copies of the steps and change steps by writing a list back.
        d.Configured("tweenSequeue", "the steps of the opening animation, in order", &P::tweenSequeue);
    }
    // A script function as a plain action (nil gives none).
    static Action ScriptAction(const engine::CallablePtr& f) {
        if (!f) return nullptr;
        return [f] {
            if (f->IsValid()) f->Call({});
        };
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<tween::Sequence> sequence_;
    Action hideCallback;
    Action playAnimOverCallBack;
};
