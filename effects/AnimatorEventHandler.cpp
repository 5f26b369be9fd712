/*
 * Turns the animator's progress into script calls. Each LateUpdate goes through the layers;
 * UpdateLayer compares the state's hash and normalised time with the layer's LayerRuntime to spot
 * a change or restart, then FireUpTo fires the events after the recorded time up to and including
 * the new one. The record carries the position from frame to frame, so each span starts where the
 * last one ended and an event on the border fires once.
 */
#include "effects/AnimatorEventHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "scripting/LuaManager.h"

engine::Animator* AnimatorEventHandler::animator() {
    // Looked up once even when nothing is found, so an animator added later goes unnoticed.
    if (!animatorLookedUp_) {
        m_animator = GetComponent<engine::Animator>();
        animatorLookedUp_ = true;
    }
    auto found = m_animator.lock();
    return engine::IsAlive(found) ? found.get() : nullptr;
}

void AnimatorEventHandler::Start() {
    if (!animatorEventData) animatorEventData = std::make_shared<AnimatorEventDatas>();
    m_layerRuntimeDictionary.clear();
    if (engine::Animator* found = animator())
        for (int layer = 0; layer < found->layerCount(); ++layer) m_layerRuntimeDictionary[layer] = LayerRuntime{};
}

void AnimatorEventHandler::LateUpdate() {
    engine::Animator* found = animator();
    const float deltaTime = static_cast<float>(engine::Time::deltaTime());
    if (!found || !animatorEventData || deltaTime <= 0) return;
    for (int layer = 0; layer < found->layerCount(); ++layer) UpdateLayer(*found, layer, deltaTime);
}

void AnimatorEventHandler::UpdateLayer(engine::Animator& animator, int layer, float deltaTime) {
    const engine::AnimatorStateInfo info = animator.IsInTransition(layer) ? animator.GetNextAnimatorStateInfo(layer)
                                                                          : animator.GetCurrentAnimatorStateInfo(layer);
    // A layer the controller gained since Start gets a fresh record.
    LayerRuntime& runtime = m_layerRuntimeDictionary[layer];
    if (info.length <= 0) {
        runtime.stateNameHash = info.fullPathHash;
        return;
    }
    const float t = info.normalizedTime;
    const bool otherState = info.fullPathHash != runtime.stateNameHash;
    // Time falling below the recorded value means a replay, for example 0.9 then 0.1. A frame
    // longer than the whole state also counts as one while t is below 1.
    const bool restarted = t < 1 && (t < runtime.stateNormalizedTime || deltaTime > info.length);
    if (otherState || restarted) {
        if (isUpdateEventInStateEndFrame && otherState) {
            // The part of this frame spent in the old state, before the switch.
            const float reached =
                runtime.stateNormalizedTime + (deltaTime - t * info.length) / runtime.stateLength;
            // With 0.9 recorded in a 2 second state, a 0.1 second frame and 0.04 seconds already
            // spent in the new state, the old one gets 0.06 seconds: 0.9 + 0.06 / 2 = 0.93. This
            // must run before the record is overwritten below.
            FireUpTo(layer, runtime, std::min(1.0f, reached));
        }
        runtime.stateLength = info.length;
        runtime.stateLoop = info.loop;
        runtime.stateNameHash = info.fullPathHash;
        // Below 0, so that an event at time 0 still passes the "old < time" test.
        runtime.stateNormalizedTime = -1;
    }
    FireUpTo(layer, runtime, t);
}

void AnimatorEventHandler::FireUpTo(int layer, LayerRuntime& runtime, float t) {
    // A copy: a called script may change the table.
    const auto events = animatorEventData->GetEventList(runtime.stateNameHash, layer);
    if (!events) return;
    const float old = runtime.stateNormalizedTime;
    runtime.stateNormalizedTime = t;
    for (const MsgEvent& event : *events) {
        if (!runtime.stateLoop) {
            if (old < event.normalizedTime && event.normalizedTime <= t) Fire(event);
            continue;
        }
        const int a = static_cast<int>(std::floor(t));
        const int b = static_cast<int>(std::floor(old));
        if (b > a || a < 0) continue;
        // The whole part of a time counts loops. Going from 0.8 to 1.3, an event at 0.9 is tried
        // at 1.9 and at 0.9 and fires for the latter; after a reset to -1 the count stops at loop
        // 0.
        for (int i = a; i >= std::max(b, 0); --i) {
            const float at = event.normalizedTime + static_cast<float>(i);
            if (old < at && at <= t) Fire(event);
        }
    }
}

void AnimatorEventHandler::Fire(const MsgEvent& event) {
    // A failing script function is logged by the Lua manager; the animation goes on.
    if (auto lua = GameLogic::LuaManager::Existing()) lua->CallFunction(event.msgFunction, {event.msgParams});
}
