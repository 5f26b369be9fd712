#pragma once
// Forwards an animation's own event (AniEventCallBack, named on a clip) to a script function,
// and sets the animator's integer parameter "road". Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"

class AniEvent : public engine::Behaviour {
public:
    void SetAniDelegate(engine::CallablePtr function) { func = std::move(function); }
    // Calls the script function without arguments when one is set.
    void AniEventCallBack();
    // Sets "road" on the animator of the same object; nothing without one.
    void SetAniValue(int value);

    engine::CallablePtr func;

    const char* TypeName() const override { return "AniEvent"; }

    static void Describe(auto& d) {
        d.Class("AniEvent", "Forwards an animation's own event to a script function", engine::BaseClass<engine::Behaviour>);
        d.Method("SetAniDelegate", "sets the script function the animation event calls", &AniEvent::SetAniDelegate);
        d.Method("AniEventCallBack", "the animation event: calls the script function when set", &AniEvent::AniEventCallBack);
        d.Method("SetAniValue", "sets the animator's integer parameter \"road\"", &AniEvent::SetAniValue);
        d.Field("func", "the script function the animation event calls", &AniEvent::func);
    }
};
