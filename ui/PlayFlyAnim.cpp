/*
 * Turns configured steps into one tween sequence that opens a panel when played forwards and
 * closes it when played backwards. PlayAnim discards the old sequence, asks GetTween for the tween
 * of each step and places it after or beside the earlier ones. PlayHideAnim reuses that sequence,
 * so it needs a PlayAnim before it. The end callbacks live in members which the sequence's lambdas
 * read through this, so the sequence must not outlive the component.
 */
#include "ui/PlayFlyAnim.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace {

using tween::Tweens;

// Hands back the pointer it was given, so the start value can be set within a return statement and
// the concrete tween type is kept.
template <class TweenPtr, class V>
TweenPtr Started(TweenPtr t, const V& from, bool applyNow) {
    t->From(from, applyNow);
    return t;
}

// Builds the tween for step types whose end value is a vector, and returns null for the others.
std::shared_ptr<tween::Tween> VectorStep(engine::GameObject& target, const ChangeTween& s) {
    engine::Transform* tr = target.transform();
    auto* rect = target.GetComponent<engine::RectTransform>().get();
    const engine::Vector2 from2{s.initV3.x, s.initV3.y}, to2{s.changeV3.x, s.changeV3.y};
    switch (s.changeType) {
        case ChangeType::Move:
            // On a UI rectangle Move and LocalMove do the same thing: both animate the anchored
            // position and drop z.
            if (rect) return Started(Tweens::AnchorPos(rect, to2, s.duration), from2, s.isInit);
            return Started(Tweens::Move(tr, s.changeV3, s.duration), s.initV3, s.isInit);
        case ChangeType::LocalMove:
            if (rect) return Started(Tweens::AnchorPos(rect, to2, s.duration), from2, s.isInit);
            return Started(Tweens::LocalMove(tr, s.changeV3, s.duration), s.initV3, s.isInit);
        case ChangeType::EulerAngles:
            return Started(Tweens::Rotate(tr, s.changeV3, s.duration, tween::RotateMode::FullAngles), s.initV3, s.isInit);
        case ChangeType::LocalEulerAngles:
            return Started(Tweens::LocalRotate(tr, s.changeV3, s.duration, tween::RotateMode::FullAngles), s.initV3,
                           s.isInit);
        case ChangeType::Scale:
            return Started(Tweens::Scale(tr, s.changeV3, s.duration), s.initV3, s.isInit);
        default:
            return nullptr;
    }
}

// A delay of 0 or less and a loop of 0 leave the tween's own settings alone, while a negative loop
// count is passed on.
void ApplyTiming(tween::Tween& t, const ChangeTween& s) {
    t.SetEase(s.curveType);
    if (s.delay > 0) t.SetDelay(s.delay);
    if (s.loop != 0) t.SetLoops(s.loop, s.loopType);
}

}  // namespace

std::shared_ptr<tween::Tween> PlayFlyAnim::GetTween(engine::GameObject& panel, const ChangeTween& step,
                                                    std::vector<std::shared_ptr<tween::Tween>>& extra) {
    // PlayAnim reuses one vector for all steps; without the clear, the child fades of one step
    // would be joined again by the next.
    extra.clear();
    engine::GameObject& target = step.targetObj ? *step.targetObj : panel;
    std::shared_ptr<tween::Tween> made;
    switch (step.changeType) {
        case ChangeType::Move: case ChangeType::LocalMove: case ChangeType::EulerAngles:
        case ChangeType::LocalEulerAngles: case ChangeType::Scale:
            made = VectorStep(target, step);
            break;
        case ChangeType::Shake:
            // For a shake, changeV3 is no position: x, y (cut to an int) and z are separate shake
            // settings. Without a RectTransform the result stays null.
            if (auto rect = target.GetComponent<engine::RectTransform>())
                made = Tweens::ShakeAnchorPos(rect.get(), step.duration, step.changeV3.x,
                                              static_cast<int>(step.changeV3.y), step.changeV3.z, true);
            break;
        case ChangeType::Fade:
            if (auto g = target.GetComponent<engine::Graphic>())
                made = Started(Tweens::Fade(g.get(), step.changeFloat, step.duration), step.initFloat, step.isInit);
            break;
        case ChangeType::FadeChild:
            for (const auto& g : target.GetComponentsInChildren<engine::Graphic>(true)) {
                auto t = Started(Tweens::Fade(g.get(), step.changeFloat, step.duration), step.initFloat, step.isInit);
                // The shared call at the end reaches only the main tween, so each child fade gets
                // its ease, delay and loops here.
                ApplyTiming(*t, step);
                extra.push_back(t);
            }
            // The interval is the step's main tween: it keeps the step's time in the sequence,
            // even with no graphic to fade, and gives the child fades something to join.
            made = Tweens::Interval(step.duration);
            break;
        case ChangeType::Color:
            break;
    }
    if (made) ApplyTiming(*made, step);
    return made;
}

void PlayFlyAnim::PlayAnim(bool, Action action) {
    // An old sequence left running would call the new action on completing, because its lambda
    // reads the member and not a copy.
    if (sequence_) sequence_->Kill();
    sequence_ = nullptr;
    playAnimOverCallBack = std::move(action);
    sequence_ = tween::Sequence::Create();
    // The weak pointer keeps the sequence from holding the object alive.
    sequence_->SetTarget(this, std::weak_ptr<engine::Object>(gameObject()->shared_from_this()));
    std::vector<std::shared_ptr<tween::Tween>> extra;
    for (const ChangeTween& step : tweenSequeue) {
        auto t = GetTween(*gameObject(), step, extra);
        // Nothing in extra is lost here: it is filled only by FadeChild, which always returns an
        // interval.
        if (!t) continue;
        // Joined steps run beside the step before them, appended ones follow at the end. Without
        // delays or loops, an appended 0.3 s, an Insert of 0.2 s and an appended 0.5 s start at 0,
        // 0 and 0.3 s.
        if (step.sequeueType == SequeueType::Insert) sequence_->Join(t);
        else sequence_->Append(t);
        for (const auto& e : extra) sequence_->Join(e);
    }
    // Kept at its end so that closing can play it backwards.
    sequence_->SetAutoKill(false);
    sequence_->OnComplete([this] {
        if (playAnimOverCallBack) playAnimOverCallBack();
    });
}

void PlayFlyAnim::PlayHideAnim(Action action) {
    // With no active sequence the action is neither stored nor called.
    if (!sequence_ || !sequence_->isActive()) return;
    hideCallback = std::move(action);
    // The direction test keeps a step completed while playing forwards from being reported as a
    // close.
    sequence_->OnStepComplete([this] {
        if (sequence_ && sequence_->isBackwards() && hideCallback) hideCallback();
    });
    sequence_->PlayBackwards();
}

void PlayFlyAnim::Start() {
    // Without the application (a design preview) the panel opens by itself.
    if (!engine::GameObject::Find("App")) PlayAnim(true, nullptr);
}

void PlayFlyAnim::OnDestroy() {
    // The lambdas hold a raw this, so the sequence has to end before the component does.
    if (sequence_) sequence_->Kill();
    sequence_ = nullptr;
}
