#include "platform/engine/RoutineScheduler.h"

#include <iterator>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Time comparisons allow for the rounding of summed frame steps.
constexpr double kTimeEpsilon = 1e-9;

struct SchedulerState {
    std::vector<std::shared_ptr<Coroutine>> routines;  // in start order; owns every live routine
    // Routines dropped by Clear while a stage or a resumption was on the stack: kept alive
    // until that unwinds, since the stage walks the list by plain pointer.
    std::vector<std::shared_ptr<Coroutine>> retired;
    Coroutine* current = nullptr;
    int64_t stageRuns[3] = {0, 0, 0};
    int stageDepth = 0;
    size_t finishedSinceCompact = 0;  // done routines still in `routines`
    // Suspended live routines by what they wait for, so a stage nobody waits for is skipped.
    size_t waiting[static_cast<int>(RoutineWaitKind::Routine) + 1] = {};
};

// Moves a routine from the count of its old wait kind to that of its new one.
void CountWait(SchedulerState& s, RoutineWaitKind from, RoutineWaitKind to) {
    --s.waiting[static_cast<int>(from)];
    ++s.waiting[static_cast<int>(to)];
}

// Whether any routine could resume in this stage: frame passes always run; the fixed-step and
// end-of-frame passes only for routines waiting on them or on another routine.
bool StageHasWork(const SchedulerState& s, RoutineStage stage) {
    const size_t onRoutine = s.waiting[static_cast<int>(RoutineWaitKind::Routine)];
    switch (stage) {
        case RoutineStage::Frame: return true;
        case RoutineStage::EndOfFrame: return onRoutine + s.waiting[static_cast<int>(RoutineWaitKind::EndOfFrame)] > 0;
        case RoutineStage::FixedStep: return onRoutine + s.waiting[static_cast<int>(RoutineWaitKind::FixedStep)] > 0;
    }
    return true;
}
SchedulerState& S() {
    static SchedulerState* state = new SchedulerState;  // never freed: outlives every static user
    return *state;
}

// Only when something finished: a stage where every routine just waits costs no sweep.
void CompactIfNeeded() {
    SchedulerState& s = S();
    if (s.current == nullptr) s.retired.clear();
    if (s.finishedSinceCompact == 0) return;
    std::erase_if(s.routines, [](const auto& c) { return c->isDone(); });
    s.finishedSinceCompact = 0;
}

enum class Due { No, Yes, Check };

// The frame and stage waits decided from the copies a routine keeps of its wait's kind and
// mark; the rest need the full check against the wait record.
Due DueByMark(RoutineWaitKind kind, int64_t mark, RoutineStage stage, int64_t frame, const SchedulerState& s) {
    switch (kind) {
        case RoutineWaitKind::NextFrame:
            return stage == RoutineStage::Frame && frame > mark ? Due::Yes : Due::No;
        case RoutineWaitKind::EndOfFrame:
            return stage == RoutineStage::EndOfFrame && s.stageRuns[static_cast<int>(stage)] > mark ? Due::Yes : Due::No;
        case RoutineWaitKind::FixedStep:
            return stage == RoutineStage::FixedStep && s.stageRuns[static_cast<int>(stage)] > mark ? Due::Yes : Due::No;
        default:
            return Due::Check;
    }
}

// Leaves the heavy members alone unless a wait filled them, so the common waits (next frame,
// seconds, end of frame) cost a store per resumption.
void ClearWait(RoutineWait& w) {
    w.kind = RoutineWaitKind::None;
    if (w.predicate) w.predicate = nullptr;
    if (w.operation) w.operation.reset();
    if (w.routine) w.routine.reset();
}
}  // namespace

std::shared_ptr<Coroutine> RoutineScheduler::Start(Routine routine, const Behaviour* host) {
    if (!routine.valid()) return nullptr;
    Routine::Handle handle = routine.Release();
    auto co = std::make_shared<Coroutine>(handle, host);
    handle.promise().owner = co.get();
    S().routines.push_back(co);
    ++S().waiting[static_cast<int>(RoutineWaitKind::None)];
    Resume(co.get());
    return co;
}

void RoutineScheduler::Stop(const std::shared_ptr<Coroutine>& routine) {
    if (!routine || routine->done_) return;
    if (routine->resuming_) {
        // Its frame is on the stack: destroy it when it next suspends.
        routine->stopRequested_ = true;
        return;
    }
    Finish(routine.get(), true);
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

// Callers keep `co` alive: the scheduler's list owns it for the whole stage (Clear retires
// rather than frees), and the other callers hold a reference of their own.
void RoutineScheduler::Resume(Coroutine* co) {
    if (co->done_ || co->resuming_ || !co->handle_) return;
    SchedulerState& s = S();
    Coroutine* previous = s.current;
    s.current = co;
    co->resuming_ = true;
    ClearWait(co->handle_.promise().wait);
    CountWait(s, co->waitKind_, RoutineWaitKind::None);
    co->waitKind_ = RoutineWaitKind::None;
    co->handle_.resume();
    co->resuming_ = false;
    s.current = previous;
    if (co->handle_ && !co->handle_.done() && !co->done_) {
        const RoutineWait& w = co->handle_.promise().wait;
        CountWait(s, co->waitKind_, w.kind);
        co->waitKind_ = w.kind;
        co->waitMark_ = w.mark;
    }
    if (co->handle_.done() || co->stopRequested_) Finish(co, co->stopRequested_);
}

void RoutineScheduler::Finish(Coroutine* co, bool stopped) {
    if (co->done_) return;
    co->done_ = true;
    co->stopped_ = stopped;
    SchedulerState& s = S();
    ++s.finishedSinceCompact;
    --s.waiting[static_cast<int>(co->waitKind_)];
    co->waitKind_ = RoutineWaitKind::None;
    if (co->handle_) std::exchange(co->handle_, {}).destroy();
    // A routine awaiting this one continues now, in the same stage.
    auto waiters = std::move(co->waiters_);
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        if (!waiter || waiter->done_ || !waiter->handle_) continue;
        const RoutineWait& w = waiter->handle_.promise().wait;
        if (w.kind == RoutineWaitKind::Routine && w.routine.get() == co) Resume(waiter.get());
    }
}

bool RoutineScheduler::IsSatisfied(const RoutineWait& w, RoutineStage stage, int64_t frame) {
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
    if (!StageHasWork(s, stage)) {
        if (s.stageDepth == 0) CompactIfNeeded();
        return;
    }
    ++s.stageDepth;
    const int64_t frame = Time::frameCount();  // a stage runs within one frame
    // By index: routines started during the pass are appended and looked at too; their wait
    // marks keep them from resuming in the stage they suspended in. The plain pointer stays
    // valid while the list may grow: the list owns the routine until the stage has unwound.
    for (size_t i = 0; i < s.routines.size(); ++i) {
        Coroutine* co = s.routines[i].get();
        if (co->done_ || co->resuming_ || !co->handle_) continue;
        switch (DueByMark(co->waitKind_, co->waitMark_, stage, frame, s)) {
            case Due::No: continue;
            case Due::Yes: Resume(co); continue;
            case Due::Check: break;
        }
        bool ready = false;
        bool threw = !GuardedCheck(co->handle_.promise().wait, stage, frame, ready);
        if (threw) {
            Finish(co, true);
            continue;
        }
        if (ready) Resume(co);
    }
    if (--s.stageDepth == 0) CompactIfNeeded();
}

bool RoutineScheduler::GuardedCheck(const RoutineWait& wait, RoutineStage stage, int64_t frame, bool& ready) {
    // The common waits compare numbers and cannot throw; predicates and operations need the guard.
    if (wait.kind != RoutineWaitKind::Until && wait.kind != RoutineWaitKind::Operation) {
        ready = IsSatisfied(wait, stage, frame);
        return true;
    }
    try {
        ready = IsSatisfied(wait, stage, frame);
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
    s.finishedSinceCompact = 0;
    for (auto& count : s.waiting) count = 0;
    for (const auto& co : routines) {
        if (co->resuming_) {
            // Still counted (as running) until its resumption ends and finishes it.
            co->stopRequested_ = true;
            ++s.waiting[static_cast<int>(RoutineWaitKind::None)];
            continue;
        }
        co->done_ = true;
        co->stopped_ = true;
        co->waitKind_ = RoutineWaitKind::None;
        co->waiters_.clear();
        if (co->handle_) std::exchange(co->handle_, {}).destroy();
    }
    s.stageRuns[0] = s.stageRuns[1] = s.stageRuns[2] = 0;
    if (s.stageDepth > 0 || s.current != nullptr) {
        s.retired.insert(s.retired.end(), std::make_move_iterator(routines.begin()),
                         std::make_move_iterator(routines.end()));
    } else {
        s.retired.clear();
    }
}

}  // namespace engine
