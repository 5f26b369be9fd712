#pragma once
// Runs started routines at the frame stages they wait for. The engine calls RunStage at its
// fixed-step, after-Update and end-of-frame points. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Routine.h"

namespace engine {

class Behaviour;

enum class RoutineStage { FixedStep, Frame, EndOfFrame };

class RoutineScheduler {
public:
    // Starts a routine (runs it now up to its first suspension). host may be null for
    // routines owned by the engine itself; they stop only when stopped or at Engine::Reset.
    // Returns null for an empty Routine.
    static std::shared_ptr<Coroutine> Start(Routine routine, const Behaviour* host);
    // Stops it and destroys its frame (after the current resumption if it is running now).
    static void Stop(const std::shared_ptr<Coroutine>& routine);
    static void StopAll(const Behaviour* host);
    static void RunStage(RoutineStage stage);
    // Live (not done) routines, of one host or of all when host is null.
    static size_t ActiveCount(const Behaviour* host = nullptr);
    // The routine running right now, or null.
    static Coroutine* Current();
    // Destroys every routine frame (Engine::Reset).
    static void Clear();

    // Stage run counts, for wait marks.
    static int64_t StageRuns(RoutineStage stage);

private:
    friend struct Routine::promise_type;
    static void Resume(Coroutine* routine);
    static void Finish(Coroutine* routine, bool stopped);
    static bool IsSatisfied(const RoutineWait& wait, RoutineStage stage, int64_t frame);
    static bool GuardedCheck(const RoutineWait& wait, RoutineStage stage, int64_t frame, bool& ready);
};

}  // namespace engine
