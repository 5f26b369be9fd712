#pragma once
// The handle of a started routine: owns the coroutine frame until the routine finishes or is
// stopped (the frame is destroyed then). Stopping a routine that is running right now takes
// effect at its next suspension. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {

class Behaviour;

class Coroutine : public std::enable_shared_from_this<Coroutine> {
public:
    Coroutine(Routine::Handle handle, const Behaviour* host);
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Finished or stopped.
    bool isDone() const { return done_; }
    bool wasStopped() const { return stopped_; }
    // The hosting behaviour (identity only; null for engine-level routines).
    const Behaviour* host() const { return host_; }
    // What the routine waits for right now (None when done or running).
    RoutineWaitKind waitingFor() const;

private:
    friend class RoutineScheduler;
    friend struct Routine::promise_type;
    Routine::Handle handle_;
    const Behaviour* host_;
    bool done_ = false;
    bool stopped_ = false;
    bool resuming_ = false;
    bool stopRequested_ = false;
    // Copies of the wait's kind and mark, taken at each suspension, so a stage can pass over
    // a routine that is not due without touching its frame.
    RoutineWaitKind waitKind_ = RoutineWaitKind::None;
    int64_t waitMark_ = 0;
    std::vector<std::weak_ptr<Coroutine>> waiters_;  // routines awaiting this one
};

}  // namespace engine
