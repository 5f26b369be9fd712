/*
 * Turns each co_await in a routine into a wait record that RoutineScheduler tests at its stages.
 * An await_transform overload either returns a ready awaiter, and the routine runs on, or stores
 * any predicate, operation or routine in the promise and returns an awaiter whose await_suspend
 * writes kind, mark and deadline. Marks are taken at the await, and the scheduler resumes frame
 * and stage waits only once the current count exceeds them.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrown only to recover its type for the log. Returning normally then takes the
        // coroutine to its final suspension, where the scheduler sees it done and finishes it.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Debug::LogException("Exception in routine: unknown exception");
    }
}

namespace {
Routine::Awaiter Wait(Routine::promise_type* p, RoutineWaitKind kind, int64_t mark, double deadline = 0) {
    return {p, kind, mark, deadline, false};
}
Routine::Awaiter Ready(Routine::promise_type* p) { return {p, RoutineWaitKind::None, 0, 0, true}; }
}  // namespace

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
    return Wait(this, RoutineWaitKind::NextFrame, Time::frameCount());
}

Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    // RunStage raises the count before checking: a mark of 7 resumes in run 8, while an await made
    // during run 8 waits for run 9.
    return Wait(this, RoutineWaitKind::EndOfFrame, RoutineScheduler::StageRuns(RoutineStage::EndOfFrame));
}

Routine::Awaiter Routine::promise_type::await_transform(FixedStep) {
    return Wait(this, RoutineWaitKind::FixedStep, RoutineScheduler::StageRuns(RoutineStage::FixedStep));
}

Routine::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // The frame mark holds even a zero wait until a later frame. At time 2.0, 0.5 seconds gives
    // the deadline 2.5.
    return Wait(this, RoutineWaitKind::Seconds, Time::frameCount(), Time::frameTime() + w.seconds);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return Wait(this, RoutineWaitKind::Realtime, Time::frameCount(), Time::realtimeSinceStartup() + w.seconds);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    if (!w.predicate || w.predicate()) return Ready(this);
    wait.predicate = std::move(w.predicate);
    return Wait(this, RoutineWaitKind::Until, Time::frameCount());
}

Routine::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    // Tested before wrapping, since the lambda below is never empty and would call an empty
    // function.
    if (!w.predicate) return Ready(this);
    return await_transform(WaitUntil{[pred = std::move(w.predicate)] { return !pred(); }});
}

Routine::Awaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    if (!op || op->isDone()) return Ready(this);
    wait.operation = std::move(op);
    return Wait(this, RoutineWaitKind::Operation, Time::frameCount());
}

Routine::Awaiter Routine::promise_type::await_transform(std::shared_ptr<Coroutine> other) {
    if (!other || other->isDone()) return Ready(this);
    if (other.get() == owner) {
        Debug::LogError("A routine cannot wait for itself; continuing");
        return Ready(this);
    }
    // Registered before other is moved from below. Finish uses this list to resume the waiter in
    // the same stage; the weak pointer keeps no waiter alive.
    if (owner) other->waiters_.push_back(owner->weak_from_this());
    wait.routine = std::move(other);
    return Wait(this, RoutineWaitKind::Routine, Time::frameCount());
}

Routine::Awaiter Routine::promise_type::await_transform(Routine nested) {
    // Start runs the nested routine up to its first suspension. If it ends there, or was empty,
    // the await below is ready and the outer routine does not suspend.
    auto started = RoutineScheduler::Start(std::move(nested), owner ? owner->host() : nullptr);
    return await_transform(std::move(started));
}

}  // namespace engine
