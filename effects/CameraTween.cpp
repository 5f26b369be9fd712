/*
 * Builds one endless tween sequence after a short wait and keeps it until the component is
 * destroyed.
 */
#include "effects/CameraTween.h"

#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

void CameraTween::Start() {
    home_ = transform()->position();
    StartCoroutine(DriftAfterASecond());
}

engine::Routine CameraTween::DriftAfterASecond() {
    co_await engine::WaitForSeconds{1};
    drift_ = tween::Sequence::Create();
    for (const engine::Vector3& offset : {randomTargetPos1, randomTargetPos2, randomTargetPos3}) {
        auto out = tween::Tweens::Move(transform(), offset, duration);
        out->SetRelative().SetEase(tween::Easing::InOutQuad);
        drift_->Append(out);
        // The way out is relative but the way back is absolute, to the position saved in Start, so
        // the drift cannot add up over the loops.
        auto back = tween::Tweens::Move(transform(), home_, duration);
        back->SetEase(tween::Easing::InOutQuad);
        drift_->Append(back);
    }
    drift_->SetLoops(tween::Tween::kInfiniteLoops);
}

void CameraTween::OnDestroy() {
    // Still null when the object goes before the first second is over.
    if (drift_) drift_->Kill();
}
