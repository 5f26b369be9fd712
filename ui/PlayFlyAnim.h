#pragma once
// A panel's opening animation, built from its configured steps into one sequence, and its
// closing animation: the same sequence played backwards. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "ui/ChangeTween.h"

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

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<tween::Sequence> sequence_;
    Action hideCallback;
    Action playAnimOverCallBack;
};
