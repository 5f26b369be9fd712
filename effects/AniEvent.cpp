/*
 * Links an animator and a script: clip events go out to a callable, a number comes in.
 */
#include "effects/AniEvent.h"

#include "platform/engine/Animator.h"

void AniEvent::AniEventCallBack() {
    if (func && func->IsValid()) func->Call({});
}

void AniEvent::SetAniValue(int value) {
    if (auto animator = GetComponent<engine::Animator>()) animator->SetInteger("road", value);
}
