#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Time comparisons allow for the rounding of summed frame steps.
constexpr double kTimeEpsilon = 1e-9;

struct SchedulerState {
    std::vector<std::shared_ptr<Coroutine>> routines;  // in start order
    Coroutine* current = nullptr;
    int64_t stageRuns[3] = {0, 0, 0};
    int stageDepth = 0;
};
SchedulerState& S() {
    static SchedulerState* state = new SchedulerState;  // never freed: outlives every static user
    return *state;
}

void Compact() {
    auto& list = S().routines;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->isDone(); }), list.end());
}
}  // namespace

std::shared_ptr<Coroutine> RoutineScheduler::Start(Routine routine, const Behaviour* host) {
    if (!routine.valid()) return nullptr;
    Routine::Handle handle = routine.Release();
    auto co = std::make_shared<Coroutine>(handle, host);
    handle.promise().owner = co.get();
    S().routines.push_back(co);
    Resume(co);
    return co;
}

void RoutineScheduler::Stop(const std::shared_ptr<Coroutine>& routine) {
    if (!routine || routine->done_) return;
    if (routine->resuming_) {
        // Its frame is on the stack: destroy it when it next suspends.
        routine->stopRequested_ = true;
        return;
    }
    Finish(routine, true);
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    if (!host) return;
    // Copy: stopping wakes waiters, which may start or stop other routines.
    std::vector<std::shared_ptr<Coroutine>> mine;
    for (const auto& co : S().routines)
        if (co->host_ == host && !co->done_) mine.push_back(co);
    for (const auto& co : mine) Stop(co);
}

int64_t RoutineScheduler::StageRuns(RoutineStage stage) { return S().stageRuns[static_cast<int>(stage)]; }

Coroutine* RoutineScheduler::Current() { return S().current; }

size_t RoutineScheduler::ActiveCount(const Behaviour* host) {
    size_t n = 0;
    for (const auto& co : S().routines)
        if (!co->done_ && (!host || co->host_ == host)) ++n;
    return n;
}

void RoutineScheduler::Resume(const std::shared_ptr<Coroutine>& co) {
    if (co->done_ || co->resuming_ || !co->handle_) return;
    SchedulerState& s = S();
    Coroutine* previous = s.current;
    s.current = co.get();
    co->resuming_ = true;
    co->handle_.promise().wait = RoutineWait{};
    co->handle_.resume();
    co->resuming_ = false;
    s.current = previous;
    if (co->handle_.done() || co->stopRequested_) Finish(co, co->stopRequested_);
}

void RoutineScheduler::Finish(const std::shared_ptr<Coroutine>& co, bool stopped) {
    if (co->done_) return;
    co->done_ = true;
    co->stopped_ = stopped;
    if (co->handle_) std::exchange(co->handle_, {}).destroy();
    // A routine awaiting this one continues now, in the same stage.
    auto waiters = std::move(co->waiters_);
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        if (!waiter || waiter->done_ || !waiter->handle_) continue;
        const RoutineWait& w = waiter->handle_.promise().wait;
        if (w.kind == RoutineWaitKind::Routine && w.routine == co) Resume(waiter);
    }
}

bool RoutineScheduler::IsSatisfied(const RoutineWait& w, RoutineStage stage) {
    const int64_t frame = Time::frameCount();
    switch (w.kind) {
        case RoutineWaitKind::None:
            return stage == RoutineStage::Frame;
        case RoutineWaitKind::NextFrame:
            return stage == RoutineStage::Frame && frame > w.mark;
        case RoutineWaitKind::Seconds:
            return stage == RoutineStage::Frame && frame > w.mark && Time::frameTime() + kTimeEpsilon >= w.deadline;
        case RoutineWaitKind::Realtime:
            return stage == RoutineStage::Frame && frame > w.mark &&
                   Time::realtimeSinceStartup() + kTimeEpsilon >= w.deadline;
        case RoutineWaitKind::EndOfFrame:
            return stage == RoutineStage::EndOfFrame && StageRuns(stage) > w.mark;
        case RoutineWaitKind::FixedStep:
            return stage == RoutineStage::FixedStep && StageRuns(stage) > w.mark;
        case RoutineWaitKind::Until:
            return stage == RoutineStage::Frame && w.predicate();
        case RoutineWaitKind::Operation:
            return stage == RoutineStage::Frame && w.operation->isDone();
        case RoutineWaitKind::Routine:
            // Normally woken by the awaited routine's end; this catches a missed wake-up.
            return w.routine->isDone();
    }
    return false;
}

void RoutineScheduler::RunStage(RoutineStage stage) {
    SchedulerState& s = S();
    ++s.stageRuns[static_cast<int>(stage)];
    ++s.stageDepth;
    // By index: routines started during the pass are appended and looked at too; their wait
    // marks keep them from resuming in the stage they suspended in.
    for (size_t i = 0; i < s.routines.size(); ++i) {
        std::shared_ptr<Coroutine> co = s.routines[i];
        if (co->done_ || co->resuming_ || !co->handle_) continue;
        bool ready = false;
        bool threw = !GuardedCheck(co->handle_.promise().wait, stage, ready);
        if (threw) {
            Finish(co, true);
            continue;
        }
        if (ready) Resume(co);
    }
    if (--s.stageDepth == 0) Compact();
}

bool RoutineScheduler::GuardedCheck(const RoutineWait& wait, RoutineStage stage, bool& ready) {
    try {
        ready = IsSatisfied(wait, stage);
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Exception in a routine's wait condition: ") + e.what());
    } catch (...) {
        Debug::LogException("Exception in a routine's wait condition: unknown exception");
    }
    return false;
}

void RoutineScheduler::Clear() {
    SchedulerState& s = S();
    auto routines = std::move(s.routines);
    s.routines.clear();
    for (const auto& co : routines) {
        if (co->resuming_) {
            co->stopRequested_ = true;
            continue;
        }
        co->done_ = true;
        co->stopped_ = true;
        co->waiters_.clear();
        if (co->handle_) std::exchange(co->handle_, {}).destroy();
    }
    s.stageRuns[0] = s.stageRuns[1] = s.stageRuns[2] = 0;
}

}  // namespace engine
