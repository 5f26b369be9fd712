#pragma once
// One animator event: when its state passes `normalizedTime` on `layer` (-1: every layer), the
// script function named `msgFunction` is called with the text `msgParams`.

#include <memory>
#include <string>

#include "effects/AnimatorEventType.h"
#include "platform/engine/DescribeTags.h"

struct MsgEvent {
    std::string msgFunction;
    std::string msgParams;
    AnimatorEventType type = AnimatorEventType::Msg;
    std::string name;
    int layer = -1;
    float normalizedTime = 0;

    // Same layer, type, name, function and text, and the same time.
    bool IsEquals(const MsgEvent& other) const;

    static void Describe(auto& d) {
        using E = AnimatorEventType;
        d.Class("MsgEvent", "One animator event: the script function called when its state passes a time");
        d.NamespaceEnumeration("AnimatorEventType", "what an animator event is for",
                               engine::Values<E>{{"Effect", E::Effect}, {"CameraShake", E::CameraShake}, {"Msg", E::Msg}});
        d.Factory("an empty event of type Msg on every layer", [] { return std::make_shared<MsgEvent>(); });
        d.Configured("msgFunction", "name of the script function called", &MsgEvent::msgFunction);
        d.Configured("msgParams", "the text passed to it", &MsgEvent::msgParams);
        d.Configured("type", "what the event is for", &MsgEvent::type);
        d.Configured("name", "a name for tools", &MsgEvent::name);
        d.Configured("layer", "animator layer; -1: every layer", &MsgEvent::layer);
        d.Configured("normalizedTime", "position in the state: 0 start, 1 end", &MsgEvent::normalizedTime);
        d.Method("IsEquals", "same layer, type, name, function, text and time",
                 [](const MsgEvent& a, const MsgEvent& b) { return a.IsEquals(b); });
    }
};
