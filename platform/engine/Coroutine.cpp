/*
 * Destroys the coroutine frame with its owner and reports its current wait, leaving a frame that
 * is mid-resume alone.
 */
#include "platform/engine/Coroutine.h"

namespace engine {

Coroutine::Coroutine(Routine::Handle handle, const Behaviour* host) : handle_(handle), host_(host) {}

Coroutine::~Coroutine() {
    if (handle_ && !resuming_) handle_.destroy();
}

RoutineWaitKind Coroutine::waitingFor() const {
    if (done_ || resuming_ || !handle_) return RoutineWaitKind::None;
    return handle_.promise().wait.kind;
}

}  // namespace engine
