#pragma once
// Watches the animator on its object and, when a layer's playing state passes an event's
// normalised time, calls the event's script function by name with its text. Looping states
// fire their events once per loop; optionally a state change first fires the events the left
// state reached in the part of the frame before the change. Runs after the frame's updates, so
// it sees the animator's time for this frame. Main thread only.

#include <map>
#include <memory>

#include "effects/AnimatorEventDatas.h"
#include "effects/LayerRuntime.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

class AnimatorEventHandler : public engine::Behaviour {
public:
    bool IsUpdateEventInStateEndFrame() const { return isUpdateEventInStateEndFrame; }
    void set_IsUpdateEventInStateEndFrame(bool value) { isUpdateEventInStateEndFrame = value; }

    std::shared_ptr<AnimatorEventDatas> animatorEventData;
    bool isUpdateEventInStateEndFrame = false;
    std::map<int, LayerRuntime> m_layerRuntimeDictionary;

    const char* TypeName() const override { return "AnimatorEventHandler"; }

    static void Describe(auto& d) {
        using H = AnimatorEventHandler;
        d.Class("AnimatorEventHandler", "Calls script functions when the animator's states pass configured times",
                engine::BaseClass<engine::Behaviour>);
        d.Field("animatorEventData", "the event table; created empty at start when missing", &H::animatorEventData);
        // Content's name for the same table.
        d.Configured(
            "events", "the event table, each event naming its state by full path or hash",
            [](const H& h) { return h.animatorEventData; },
            [](H& h, std::shared_ptr<AnimatorEventDatas> table) { h.animatorEventData = std::move(table); });
        d.Configured("isUpdateEventInStateEndFrame", "a state left mid-frame first fires what it reached",
                     &H::isUpdateEventInStateEndFrame);
        d.Property("IsUpdateEventInStateEndFrame", "a state left mid-frame first fires what it reached",
                   &H::IsUpdateEventInStateEndFrame, &H::set_IsUpdateEventInStateEndFrame);
    }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // The animator on the same object, looked up on first use.
    engine::Animator* animator();
    void UpdateLayer(engine::Animator& animator, int layer, float deltaTime);
    // Fires the recorded state's events on `layer` between the recorded time and `t`.
    void FireUpTo(int layer, LayerRuntime& runtime, float t);
    void Fire(const MsgEvent& event);

    std::weak_ptr<engine::Animator> m_animator;
    bool animatorLookedUp_ = false;
};
